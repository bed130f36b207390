// The "Choose Font" dialog: the reading font's face, size and the way the
// font holds Hebrew letters, with a sample in the chosen face and size.
#pragma once

#include "app/app_state.h"
#include "platform/dialog.h"
#include "platform/types.h"

inline constexpr WORD kFontDialogTemplate = 105;

// Runs the dialog modally over `owner` on `target`, which OK changes and
// Cancel leaves alone. Returns IDOK or IDCANCEL (-1 when the dialog could
// not be made).
INT_PTR ChooseFont(HINSTANCE instance, HWND owner, FontChoice& target);

// lParam of WM_INITDIALOG: the FontChoice to edit.
INT_PTR FontDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Fills the dialog from `target`: the sample's letters, the encoding
// button, every font family of the system, the stored face and size
// selected; the face list gets the focus.
void InitFontDialog(HWND dialog, FontChoice* target);

// How ApplyFontDialog reads the dialog: bit kApplyCommit stores the choice
// in the FontDialogTarget (no sample font is made), bit kApplyHebrewRule
// checks the Unicode encoding for a face whose character set is Hebrew;
// without kApplyCommit the sample gets a new font.
inline constexpr int kApplySample = 0;
inline constexpr int kApplyCommit = 1;
inline constexpr int kApplyHebrewRule = 2;
void ApplyFontDialog(HWND dialog, int mode);

// Puts the 27 letters addressed from `base` into the sample box, highest
// code first.
void SetSampleText(HWND dialog, std::int32_t base);
