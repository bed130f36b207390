// Scrolling the reading view by display lines and bringing a text position
// to the top.
#pragma once

#include "platform/types.h"

struct TextView;

// The smallest TopLine from which the rest of the Article fits the text
// area (0 when it all fits), stored in MaxTopLine and returned; -1 without a
// line table or lines (MaxTopLine unchanged).
int ComputeMaxTopLine(TextView* view);

enum class ScrollPaint { None, Repaint };
enum class ScrollClamp { None, Clamp };

// Results of ScrollView besides the paint's result.
inline constexpr int kScrollUnchanged = 1;
inline constexpr int kScrollMovedUnpainted = 3;

// Moves TopLine by delta display lines. At or past MaxTopLine a downward
// step is refused; a step past TotalLines lands on MaxTopLine. -1 without a
// view, kScrollUnchanged, kScrollMovedUnpainted (without repaint), else the
// result of PaintView with erase.
int ScrollView(TextView* view, int delta, ScrollPaint paint, ScrollClamp clamp);

// Sets TopLine to the display line of the first line whose body holds offset
// (the position right after a body included), or to MaxTopLine when that is
// smaller, and returns 1; 0 when no line holds it (TopLine unchanged).
int ScrollToOffset(TextView* view, int offset);

// The character that marks the passage at the top of the page: KeptAnchor
// while the page's first line still shows it (so that a change and its
// undoing give back the same top line), else the first character read on
// that line: for a right-to-left line the last stored byte it shows (its
// right end; on a paragraph's first line, the hanging word's), for a
// left-to-right line its first byte, for a rule its own text position. -1
// without lines. Kept across a new layout, it finds the passage again with
// ScrollToCharacter.
int TopLineAnchor(const TextView* view);

// Sets TopLine to the display line of the line that shows the character at
// text position `position` (not brought back to MaxTopLine, so that the
// line is at the top) and returns 1; 0 when no line shows it (TopLine
// unchanged).
int ScrollToCharacter(TextView* view, int position);
