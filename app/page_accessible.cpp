#include "app/page_accessible.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "export/reading_text.h"
#include "text/convert.h"
#include "text/layout.h"
#include "text/paint.h"
#include "text/text_code.h"
#include "text/view.h"

namespace {

// Where AnnouncePage last left the caret, and for which Article.
PageCaret announcedCaret = PageCaret::TopLine;
std::uint16_t announcedArticle = 0;

// The description being written.
struct PageText {
  ACCESSIBLEINFO& info;
  const TextView& view;
  int hitCaret = -1;  // the first unit of the hit shown, -1 while none met

  void Append(WCHAR unit, const RECT& cell) {
    info.text.push_back(unit);
    info.characterRects.push_back(cell);
  }

  // The code points of one stored byte (its offset in Text) in reading
  // order, all in the byte's cell.
  void AppendByte(const BYTE* byte, const RECT& cell) {
    const auto offset = static_cast<std::uint16_t>(byte - view.Text);
    if (hitCaret < 0 && view.HitStart <= offset && offset < view.HitEnd)
      hitCaret = static_cast<int>(info.text.size());
    const int added = AppendReadingCodePoints(byte, info.text);
    info.characterRects.insert(info.characterRects.end(), static_cast<std::size_t>(added), cell);
  }
};

constexpr RECT kNowhere{0, 0, 0, 0};

bool RightToLeft(BYTE attr) { return (attr & kAttrRightToLeft) != 0; }

// The cell of each byte of a run as DrawRunUnicode lays them out: from the
// right edge leftwards by the width table, a vowel point in its letter's
// cell. A run drawn converted is centred in its cell instead.
std::vector<RECT> RunCells(const TextView& view, const DrawnRun& run, int top, int height) {
  std::vector<RECT> cells(static_cast<std::size_t>(std::max(0, run.n)), kNowhere);
  auto width = [&view](BYTE b) {
    return b >= 16 && b <= 127 && view.CharWidths != nullptr ? view.CharWidths[b - 16] : 0;
  };
  int total = 0;
  for (int j = 0; j < run.n; ++j)
    if (!textcode::IsVowelPoint(run.bytes[j])) total += width(run.bytes[j]);
  int right = view.Font.FontAsciiBase == kUnicodeBase ? run.x + run.width
                                                      : run.x + (run.width + total) / 2;
  RECT letter{right, top, right, top + height};
  for (int j = run.n - 1; j >= 0; --j) {
    const BYTE b = run.bytes[j];
    if (!textcode::IsVowelPoint(b)) {
      letter = RECT{right - width(b), top, right, top + height};
      right = letter.left;
    }
    cells[static_cast<std::size_t>(j)] = letter;
  }
  return cells;
}

// A run in reading order: a right-to-left one from its last stored byte.
void AppendRun(PageText& out, const DrawnRun& run, bool rightToLeft, const std::vector<RECT>* cells) {
  for (int k = 0; k < run.n; ++k) {
    const int j = rightToLeft ? run.n - 1 - k : k;
    out.AppendByte(run.bytes + j, cells != nullptr ? (*cells)[static_cast<std::size_t>(j)] : kNowhere);
  }
}

// One drawn line: the hanging word first, then the body. `top` is the
// line's row on the page, or -1 when it is not on the page.
void AppendLine(PageText& out, StylePass& pass, const LineEntry& line, int top) {
  if (IsRule(line.Attr)) return;
  SelectPassStyle(pass, line.Attr);
  const LineRuns runs = RunsOfLine(const_cast<TextView*>(&out.view), line);
  const bool rightToLeft = RightToLeft(line.Attr);
  std::vector<RECT> hangCells;
  std::vector<RECT> bodyCells;
  if (top >= 0) {
    hangCells = RunCells(out.view, runs.hang, top, line.Height);
    bodyCells = RunCells(out.view, runs.body, top, line.Height);
  }
  // Either way the hanging word is read first (it stands at the line's start).
  AppendRun(out, runs.hang, rightToLeft, top >= 0 ? &hangCells : nullptr);
  if (runs.hang.n > 0 && runs.body.n > 0) out.Append(u' ', kNowhere);
  AppendRun(out, runs.body, rightToLeft, top >= 0 ? &bodyCells : nullptr);
}

// The first record's text (the title) in reading order.
std::u16string TitleOf(const TextView& view, ReadingConversion& conversion) {
  const BYTE* record = view.Text;
  conversion.SetDirection(RightToLeft(record[0]));
  return ReadingText(record + 2, static_cast<int>(std::strlen(reinterpret_cast<const char*>(record + 2))),
                     RightToLeft(record[0]));
}

}  // namespace

LRESULT DescribePage(TextView* view, ACCESSIBLEINFO* info) {
  if (view == nullptr || view->Text == nullptr || view->Lines == nullptr || info == nullptr)
    return FALSE;
  info->role = AccessibleRole::Document;
  ReadingConversion conversion;
  info->name = TitleOf(*view, conversion);

  const PageStart page = FindPageStart(view);
  PageText out{*info, *view};
  StylePass pass{view, nullptr};
  int y = page.y;
  int room = page.room;
  int topLineStart = 0;
  for (const LineEntry* line = view->Lines; line->Attr != 0; ++line) {
    if (line != view->Lines) out.Append(u'\n', kNowhere);
    if (line == page.line) topLineStart = static_cast<int>(info->text.size());
    info->lineStarts.push_back(static_cast<int>(info->text.size()));
    // The lines the paint draws: from the page's first while they fit.
    const bool onPage = line >= page.line && room >= line->Height;
    if (line >= page.line) room = onPage ? room - line->Height * DisplayLines(*line) : -1;
    conversion.SetDirection(RightToLeft(line->Attr));
    AppendLine(out, pass, *line, onPage ? y : -1);
    if (onPage) y += line->Height * DisplayLines(*line);
  }
  EndStylePass(pass);
  info->caret = announcedCaret == PageCaret::Hit && out.hitCaret >= 0 ? out.hitCaret : topLineStart;
  return TRUE;
}

void AnnouncePage(HWND window, PageCaret caret) {
  announcedCaret = caret;
  const bool newArticle = AppState.Lesson != announcedArticle;
  announcedArticle = AppState.Lesson;
  NotifyWinEvent(newArticle ? EVENT_OBJECT_FOCUS : EVENT_OBJECT_LOCATIONCHANGE, window,
                 newArticle ? OBJID_CLIENT : OBJID_CARET, CHILDID_SELF);
}
