// The settings as a whole: read once before the main window exists, written
// when it is destroyed (or when memory runs out, or the display goes), each
// time in one transaction that writes only what the run changed. The
// reading position is also saved once it has stood still for a while.
#pragma once

#include <cstdint>

// Defaults of the stored values that have one besides 0 or empty.
inline constexpr std::uint32_t kDefaultFlags = 0xD1140040;
inline constexpr std::int32_t kDefaultFontAsciiBase = 1488;

// Writes "Program Path" (the program's own file) and reads the font, the
// search string, the position, the Flags, the current Article, bitmaps
// 201-203, the bookmark list and the options HidePoints and NightColours
// into AppState; what is missing or unreadable gives its default. A FontSize other than 0 is held to 10 ... 72, the
// sizes the font chooser offers.
void LoadSettings();

// Releases the bitmaps and stores, in one transaction, what the run
// changed (set to something other than what it read, a default counting as
// read, or last saved): the search string, the face name, the font size and
// addressing base when they are not empty or 0, the view's TopLine as
// "LastPosition" when there is a view, the Flags, the current Article when
// it is not 0, the bookmark list, and "HidePoints" and "NightColours" (1 or
// 0). Then frees the view and the list and posts the quit message (code 0).
// It removes the out-of-memory save and the abrupt-end save, so a later
// failure saves nothing more.
void SaveSettingsAndQuit();

// The same values, in one transaction, and nothing else: for a process the
// toolkit is ending (the display's connection broke).
void SaveSettingsAtAbruptEnd();

// Called every kPositionCheckMs: when the reading position (Article and
// top line) is where it was at the previous call, it is saved (with the
// Flags), so a crash loses at most the last few seconds of reading. What
// has not changed since the last save is not written again.
inline constexpr unsigned kPositionCheckMs = 2000;
void SavePositionWhenIdle();
