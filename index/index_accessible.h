// Choose Section as a screen reader reads it: a list of the entries shown,
// each named by its whole label in reading order, with its level and, for a
// group, whether it is open; the entry at the top of the page has the focus
// (Up and Down move it a row).
#pragma once

#include "platform/accessible.h"
#include "platform/types.h"

struct IndexView;

// WM_GETOBJECT of the dialog: TRUE when filled, FALSE without rows. An
// entry's rectangle covers its rows on the page, from its icon to its text's
// left end; empty when none of them is on the page.
LRESULT DescribeIndex(const IndexView* view, ACCESSIBLEINFO* info);

// Tells the screen reader which entry now has the focus.
void AnnounceFocusedEntry(HWND dialog, const IndexView* view);
