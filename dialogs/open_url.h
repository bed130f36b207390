// Opening the maker's pages in the browser: the About box's link and the
// update check. The reader downloads nothing; the shell is asked to open
// the address and the call returns at once.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

// Hands url to the shell's "Open" verb, owned by window, with no error box
// from the shell. When no browser could open it, a message box owned by
// window says so and shows the address, which can be selected and copied;
// nothing else changes.
void OpenUrl(HWND window, LPCWSTR url);

// OpenUrl with the maker's web site.
void OpenMakerSite(HWND window);

// Opens the maker's update page with the product key and version in the
// query: <site>/cgi-bin/upgrade?p=arm/Lumarith/Kestro+%28Vowels%29&v=1.84a.
void CheckForUpdates(HWND window);

// The update page's address, as CheckForUpdates opens it.
std::u16string UpdateUrl();

// A query value, character by character: digits, ASCII letters, "." and
// "/" stay, a space becomes "+", any other character becomes "%" and its
// code in upper-case hexadecimal, at least two digits ("%28", "%5D0").
std::u16string EncodeUrlText(std::u16string_view text);
