/*
 * Keeps TopLine, counted in display lines, within the Article's line table. ComputeMaxTopLine
 * finds where the last page starts, and ScrollView moves TopLine by a delta against that limit.
 * ScrollToOffset, TopLineAnchor and ScrollToCharacter map between stored text positions and the
 * top line, each walking entries up to the one with Attr 0 and summing DisplayLines. TopLineAnchor
 * is read before a relayout and ScrollToCharacter is called after it.
 */
#include "text/scroll.h"

#include <algorithm>

#include "text/layout.h"
#include "text/paint.h"
#include "text/view.h"

// Walks from the last entry and keeps one while its first display line fits, subtracting its full
// height. Example: Height 100 with last entries (Height, lines) of (20,1), (20,2), (30,2) leaves
// room 80, 40, then −20 with 5 lines. The negative room drops one line, so MaxTopLine = TotalLines
// − 4.
int ComputeMaxTopLine(TextView* view) {
  if (view == nullptr || view->Lines == nullptr || view->TotalLines == 0 || view->LineCount == 0)
    return -1;
  auto room = static_cast<std::int16_t>(view->Height);
  int fitting = 0;
  for (int i = view->LineCount - 1; i >= 0; --i) {
    const LineEntry& line = view->Lines[i];
    if (room < line.Height) break;
    room = static_cast<std::int16_t>(room - line.Height * DisplayLines(line));
    fitting += DisplayLines(line);
  }
  // A blank half that did not fit is not part of the last page.
  if (room < 0) --fitting;
  view->MaxTopLine = static_cast<std::uint16_t>(view->TotalLines - fitting);
  return view->MaxTopLine;
}

// A step below 0 stops at 0. With Clamp, or past TotalLines, a step that does not move up from at
// or past MaxTopLine is refused; old 10, MaxTopLine 10 and delta 3 return kScrollUnchanged.
// Without Repaint, TopLine is written even when unmoved.
int ScrollView(TextView* view, int delta, ScrollPaint paint, ScrollClamp clamp) {
  if (view == nullptr) return -1;
  const int old = view->TopLine;
  int moved = old + delta;
  if (moved < 0) {
    moved = 0;
  } else if (clamp == ScrollClamp::Clamp || moved > view->TotalLines) {
    if (moved >= old && old >= view->MaxTopLine) return kScrollUnchanged;
    if (moved > view->TotalLines) moved = view->MaxTopLine;
  }
  if (paint == ScrollPaint::Repaint && moved == old) return kScrollUnchanged;
  view->TopLine = static_cast<std::uint16_t>(moved);
  if (paint == ScrollPaint::Repaint) return PaintView(view, PaintErase::Erase);
  return moved != old ? kScrollMovedUnpainted : kScrollUnchanged;
}

int ScrollToOffset(TextView* view, int offset) {
  if (view == nullptr || view->Lines == nullptr) return 0;
  int displayLine = 0;
  for (const LineEntry* line = view->Lines; line->Attr != 0; ++line) {
    if (line->Offset <= offset && offset <= line->Offset + line->Count) {
      view->TopLine = static_cast<std::uint16_t>(std::min(displayLine, int{view->MaxTopLine}));
      return 1;
    }
    displayLine += DisplayLines(*line);
  }
  return 0;
}

namespace {

// The stored bytes a line shows, first to one past the last: its body, and
// on a paragraph's first line the hanging word too (stored after the body
// for right-to-left text, before it for left-to-right). A rule shows its
// own text position.
struct Shown {
  int first;
  int end;
};

// The bytes a left-to-right hanging word takes before the body: the word plus its following
// spaces.
int WordAndSpaces(const BYTE* text) {
  int n = 0;
  while (text[n] != 0 && text[n] != ' ') ++n;
  while (text[n] == ' ') ++n;
  return n;
}

// A right-to-left first line extends end to the record's terminating NUL, taking in the word
// stored after the body. A left-to-right one adds the word and its spaces to Count, which counts
// the body alone.
Shown ShownBy(const TextView* view, const LineEntry& line) {
  if (IsRule(line.Attr)) return {line.Offset, line.Offset + 1};
  int end = line.Offset + line.Count;
  if (line.HangWidth != 0) {
    const BYTE* text = view->Text;
    if ((line.Attr & kAttrRightToLeft) != 0) {
      while (text[end] != 0) ++end;
    } else {
      end += WordAndSpaces(text + line.Offset);
    }
  }
  return {line.Offset, end};
}

}  // namespace

// Stops where the count reaches or passes TopLine, but checks line[1] so it never lands on the
// terminator. For right-to-left lines the max keeps an empty line at its Offset: end 50 with first
// 50 gives 50, not 49.
int TopLineAnchor(const TextView* view) {
  if (view == nullptr || view->Lines == nullptr || view->Text == nullptr || view->Lines[0].Attr == 0)
    return -1;
  // The page's first line, as the paint finds it.
  int count = 0;
  const LineEntry* line = view->Lines;
  while (count < view->TopLine && line[1].Attr != 0) count += DisplayLines(*line++);
  const Shown shown = ShownBy(view, *line);
  if (view->KeptAnchor != 0 && shown.first <= view->KeptAnchor && view->KeptAnchor < shown.end)
    return view->KeptAnchor;
  if (IsRule(line->Attr) || (line->Attr & kAttrRightToLeft) == 0) return shown.first;
  return std::max(shown.first, shown.end - 1);
}

// Unlike ScrollToOffset, the range is half-open and includes the hanging word.
int ScrollToCharacter(TextView* view, int position) {
  if (view == nullptr || view->Lines == nullptr || view->Text == nullptr) return 0;
  int displayLine = 0;
  for (const LineEntry* line = view->Lines; line->Attr != 0; ++line) {
    const Shown shown = ShownBy(view, *line);
    if (shown.first <= position && position < shown.end) {
      view->TopLine = static_cast<std::uint16_t>(displayLine);
      return 1;
    }
    displayLine += DisplayLines(*line);
  }
  return 0;
}
