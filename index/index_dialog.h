// The "Choose Section" dialog: the index of the book, with the bookmark
// group first, drawn by the program; a tap on an Article's entry chooses it.
#pragma once

#include <cstdint>

#include "app/app_state.h"
#include "platform/dialog.h"
#include "platform/types.h"

inline constexpr WORD kIndexDialogTemplate = 118;

// Runs the dialog modally over `owner` and returns the Article tapped,
// `currentArticle` after OK (or when the dialog ended because the program
// is closing), or 0 after Cancel.
std::uint16_t ChooseSection(HINSTANCE instance, HWND owner, std::uint16_t currentArticle,
                            const FontChoice* fontChoice);

INT_PTR IndexDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Builds IndexTree from the index resource and the bookmarks, with the
// current Article (IndexResult) revealed.
void InitIndexTree();
