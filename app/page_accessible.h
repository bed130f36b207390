// The page as a screen reader reads it: a document named by the Article's
// title whose text is the whole Article in reading order, line by line as
// the page draws it, with the caret at the top of the page (or at the
// search hit just shown).
#pragma once

#include "platform/accessible.h"
#include "platform/types.h"

struct TextView;

// WM_GETOBJECT of the main window. The text is in Unicode Hebrew whatever
// font is chosen, letters only when the page shows letters only (Hide Vowel
// Points, or a single-byte font), presentation forms split into letter and
// marks as plain text has them. A rule is an empty line. Each code unit's
// rectangle is its letter's cell on the page; lines off the page have none.
// TRUE when filled, FALSE without a view or text.
LRESULT DescribePage(TextView* view, ACCESSIBLEINFO* info);

// Where the caret goes when the page changes.
enum class PageCaret { TopLine, Hit };

// Tells the screen reader what the page now shows: another Article is a
// new document getting the focus; the same Article with another top line
// (or a hit) moves the caret there.
void AnnouncePage(HWND window, PageCaret caret);
