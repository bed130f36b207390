// The clipboard on X11 (implementation only, clipboard_x11.cpp).
#pragma once

// From the first call on, text this process owns on an X11 clipboard or
// selection is never offered as Latin-1 (STRING, TEXT) when it holds
// characters Latin-1 lacks. Does nothing on other platforms.
void KeepClipboardTextUtf8();
