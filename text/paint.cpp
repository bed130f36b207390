/*
 * Paints the reading view from its laid-out line table. FindPageStart finds the first entry shown
 * and its row. PaintView then walks the entries down while each one's first display line fits:
 * rules are drawn as bars, and text lines as a hanging-word run plus a body run. PaintHit walks
 * the same page again to overdraw the search hit. Each pass selects fonts through a StylePass,
 * reselects only when a line's style bits change, and ends with EndStylePass.
 */
#include "text/paint.h"

#include <algorithm>
#include <cstring>

#include "app/app_state.h"
#include "platform/gdi.h"
#include "text/colours.h"
#include "text/convert.h"
#include "text/layout.h"
#include "text/text_code.h"
#include "text/view.h"

namespace {

// Every run and single code point is drawn centred on one line, and & is not taken as a prefix
// marker.
constexpr UINT kRunFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
// Passed to FitByWidths as the width limit where only the byte count should bound the measure.
constexpr int kUnlimitedWidth = 0x7FFF;
constexpr int kHolamCell = 3;

int Length(const BYTE* text) { return static_cast<int>(std::strlen(reinterpret_cast<const char*>(text))); }

}  // namespace

// Counts display lines entry by entry until the count reaches TopLine. Example: entries of 2 and 1
// display lines with TopLine 1 give a count of 0, then 2, which passes TopLine. The page then
// starts at the second entry, one Height of the first entry lower, with that much less room.
PageStart FindPageStart(TextView* view) {
  if (view->TopLine > view->TotalLines) view->TopLine = view->MaxTopLine;
  int count = 0;
  const LineEntry* line = view->Lines;
  while (count < view->TopLine && line->Attr != 0) count += DisplayLines(*line++);
  if (count > view->TopLine) {
    const int blank = line[-1].Height;
    return {line, view->Top + blank, view->Height - blank};
  }
  return {line, view->Top, view->Height};
}

namespace {

// A page that starts on a rule has no text style of its own, so the pass begins in the initial
// style.
int FirstStyle(const LineEntry& line) { return IsRule(line.Attr) ? kStyleInitial : line.Attr; }

// One run of stored text.
struct Run {
  const BYTE* bytes;
  int n;
};

// The hanging first word of a right-to-left paragraph: stored last, after
// the first line's body and the spaces that follow it.
Run HangingWordRightToLeft(const TextView* view, const LineEntry& line) {
  // Offset + Count is one past the first line's body. The word starts after the spaces there and
  // runs to the record's terminating NUL.
  const BYTE* word = view->Text + line.Offset + line.Count;
  while (*word == ' ') ++word;
  return {word, Length(word)};
}

// The hanging first word of a left-to-right paragraph: up to its first space.
int FirstWordLength(const BYTE* text) {
  int n = 0;
  while (text[n] != 0 && text[n] != ' ') ++n;
  return n;
}

// On text without a space this lands on the terminating NUL.
const BYTE* AfterFirstWord(const BYTE* text) {
  text += FirstWordLength(text);
  while (*text == ' ') ++text;
  return text;
}

bool RightToLeft(const LineEntry& line) { return (line.Attr & kAttrRightToLeft) != 0; }

// Fills a bar one pixel high across the line's width, halfway down its Height. The pen and brush
// are deselected before deletion, because GDI objects still selected into a DC must not be
// deleted.
void DrawRule(TextView* view, const LineEntry& line, int y) {
  const COLORREF colour = CurrentColours().Body;
  HPEN pen = CreatePen(PS_SOLID, 0, colour);
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ oldPen = SelectObject(view->DC, pen);
  HGDIOBJ oldBrush = SelectObject(view->DC, brush);
  const int middle = y + line.Height / 2;
  Rectangle(view->DC, line.X, middle, line.X + line.Width, middle + 1);
  SelectObject(view->DC, oldBrush);
  SelectObject(view->DC, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

// A right-to-left hang goes through DrawRun like the body; a left-to-right hang is always
// converted. Without a hang, the first call draws zero bytes in a zero-width cell.
void DrawLine(TextView* view, const LineEntry& line, int y) {
  const LineRuns runs = RunsOfLine(view, line);
  const DrawnRun& hang = runs.hang;
  if (RightToLeft(line))
    DrawRun(view, hang.bytes, hang.n, hang.x, y, hang.width, line.Height);
  else
    DrawRunConverted(view->DC, hang.bytes, hang.n, hang.x, y, hang.width, line.Height);
  DrawRun(view, runs.body.bytes, runs.body.n, runs.body.x, y, runs.body.width, line.Height);
}

// Right-to-left: the hanging word is fitted into HangWidth by the width table and drawn whole in
// hit colours, ending at X + Width + HangWidth. Left-to-right: the word, left of X, is clipped to
// the hit by HighlightRun like the body, and the body starts after the word and its spaces.
void HighlightLine(TextView* view, const LineEntry& line, int y) {
  const BYTE* body = view->Text + line.Offset;
  if (line.HangWidth != 0 && RightToLeft(line)) {
    const Run word = HangingWordRightToLeft(view, line);
    const RunFit fit = FitByWidths(view->CharWidths, word.bytes, line.HangWidth, word.n);
    DrawColouredRun(view->DC, word.bytes, fit.Count,
                    line.X + line.Width + line.HangWidth - fit.Width, y, fit.Width, line.Height,
                    CurrentColours().HitText, CurrentColours().HitBack);
  } else if (line.HangWidth != 0) {
    HighlightRun(view, body, FirstWordLength(body), line.X - line.HangWidth, y, line);
    body = AfterFirstWord(body);
  }
  HighlightRun(view, body, line.Count, line.X, y, line);
}

// Both ends are inclusive. A hit ending at Offset, or starting right after the body, still counts;
// HighlightRun then finds no byte covered and draws nothing.
bool TouchesHit(const TextView* view, const LineEntry& line) {
  return !IsRule(line.Attr) && view->HitEnd >= line.Offset &&
         view->HitStart <= line.Offset + line.Count;
}

// The code points drawn for one byte, in drawing order: a holam that comes
// with its lamed is drawn after the letter. While points are hidden, the
// plain letter alone.
struct DrawnPoints {
  WCHAR first;
  WCHAR second;  // 0: none
};

// Codes without a table entry are drawn as the code point of the same value. A holam-lamed pair is
// swapped so DrawRunUnicode draws the lamed in the cell and then sets the holam at its left edge.
DrawnPoints PointsToDraw(BYTE b) {
  if (!textcode::HasTableEntry(b)) return {static_cast<WCHAR>(b), 0};
  if (LettersOnly()) return {PlainCodePoint(b), 0};
  const textcode::UnicodePair pair = textcode::kUnicodeColumn[b - textcode::kFirstTableCode];
  if (pair.second != 0 && pair.first == textcode::kHolamCodePoint)
    return {pair.second, pair.first};
  return {pair.first, pair.second};
}

void DrawCentred(HDC dc, WCHAR point, int left, int top, int right, int bottom) {
  RECT cell{left, top, right, bottom};
  DrawTextW(dc, &point, 1, &cell, kRunFormat);
}

// Two rectangles in red, one in white, two in blue, each one pixel inside
// the one before; box ends as the area inside the frame.
void DrawFrame(HDC dc, RECT& box) {
  // With a hollow brush only outlines are drawn. A box from 0 to 100 ends as 5 to 95, leaving a
  // 5-pixel frame.
  const COLORREF colours[] = {kRed, kRed, kWhite, kBlue, kBlue};
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  for (COLORREF colour : colours) {
    HPEN pen = CreatePen(PS_SOLID, 0, colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    box = RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  }
  SelectObject(dc, oldBrush);
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// The title and subtitle records the banner shows (none when absent).
struct BannerTexts {
  const BYTE* title;
  const BYTE* subtitle;
};

constexpr BYTE kTitleAttr = 0xDC;
constexpr BYTE kSubtitleAttr = 0xD1;
constexpr int kBannerStyle = kStyleSmaller + kWithColour + kWithColourAlso;

// A record is its attribute byte, one further byte, then NUL-terminated text, so the text starts
// two bytes in. A subtitle is looked for only at the start or right after the title's terminator.
BannerTexts FindBannerTexts(const BYTE* text) {
  BannerTexts texts{nullptr, nullptr};
  const BYTE* record = text;
  if (record[0] == kTitleAttr) {
    texts.title = record + 2;
    record = texts.title + Length(texts.title) + 1;
  }
  if (record[0] == kSubtitleAttr) texts.subtitle = record + 2;
  return texts;
}

}  // namespace

// Starts from no hang (n 0, width 0, at X) and the whole body. Right-to-left: the word stored
// after the body is fitted by the width table and right-aligned in the area right of the line.
// Left-to-right: the first word is measured on the DC and placed in the HangWidth pixels left of
// X. The body then starts after the word and its spaces with n still Count.
LineRuns RunsOfLine(TextView* view, const LineEntry& line) {
  const BYTE* body = view->Text + line.Offset;
  LineRuns runs{{body, 0, line.X, 0}, {body, line.Count, line.X, line.Width}};
  if (line.HangWidth != 0 && RightToLeft(line)) {
    const Run word = HangingWordRightToLeft(view, line);
    const RunFit fit = FitByWidths(view->CharWidths, word.bytes, line.HangWidth, word.n);
    runs.hang = {word.bytes, fit.Count, line.X + line.Width + line.HangWidth - fit.Width, fit.Width};
  } else if (line.HangWidth != 0) {
    const RunFit fit = MeasureRun(view->DC, body, line.HangWidth, FirstWordLength(body));
    runs.hang = {body, fit.Count, line.X - line.HangWidth, fit.Width};
    runs.body.bytes = AfterFirstWord(body);
  }
  return runs;
}

// Saves the DC's colours, selects the first style with colour and erases if asked. An entry is
// drawn while its first display line fits; its full height over all display lines then moves y
// down and is added to PageLines. A blank half may therefore be counted though it runs past the
// bottom. The hit is painted last, over the text.
int PaintView(TextView* view, PaintErase erase) {
  if (view == nullptr || view->Text == nullptr || view->Lines == nullptr) return -1;
  view->PageLines = 0;
  PageStart page = FindPageStart(view);
  int style = FirstStyle(*page.line);
  const COLORREF colour = GetTextColor(view->DC);
  // Runs drawn opaque take the page's colour behind them.
  const COLORREF back = SetBkColor(view->DC, CurrentColours().Page);
  StylePass pass{view, nullptr};
  SelectPassStyle(pass, style + kWithColour);
  if (erase == PaintErase::Erase)
    FillPage(view->DC, view->Left, view->Top, view->Width, view->Height);

  for (const LineEntry* line = page.line; line->Attr != 0; ++line) {
    if (page.room < line->Height) break;
    if (IsRule(line->Attr)) {
      DrawRule(view, *line, page.y);
    } else {
      // The XOR picks out the bits that differ, and only those under kAttrStyleMask need another
      // font, so lines of one style share one selection.
      if (((line->Attr ^ style) & kAttrStyleMask) != 0) {
        style = line->Attr;
        SelectPassStyle(pass, style + kWithColour);
      }
      DrawLine(view, *line, page.y);
    }
    page.y += line->Height * DisplayLines(*line);
    page.room -= line->Height * DisplayLines(*line);
    view->PageLines += DisplayLines(*line);
  }
  EndStylePass(pass);
  SetTextColor(view->DC, colour);
  SetBkColor(view->DC, back);
  if (view->HitStart != 0 || view->HitEnd != 0) return PaintHit(view);
  return 0;
}

// Walks the page from the same start and room as PaintView. It selects styles without the colour
// flag, leaving colours to HighlightRun, and draws only the lines TouchesHit accepts. PageLines is
// not changed.
int PaintHit(TextView* view) {
  if (view == nullptr || view->Text == nullptr || view->Lines == nullptr) return -1;
  PageStart page = FindPageStart(view);
  int style = FirstStyle(*page.line);
  StylePass pass{view, nullptr};
  SelectPassStyle(pass, style);
  for (const LineEntry* line = page.line; line->Attr != 0; ++line) {
    if (page.room < line->Height) break;
    if (TouchesHit(view, *line)) {
      if (((line->Attr ^ style) & kAttrStyleMask) != 0) {
        style = line->Attr;
        SelectPassStyle(pass, style);
      }
      HighlightLine(view, *line, page.y);
    }
    page.y += line->Height * DisplayLines(*line);
    page.room -= line->Height * DisplayLines(*line);
  }
  EndStylePass(pass);
  return 0;
}

// position is the run's offset in Text. When the hit starts inside the run, the widths of the
// skipped bytes move x right, and n is then cut at HitEnd. Example: a 10-byte run at 100 with hit
// 104..107 gives skip 4; the run moves to 104 and n = min(6, 3) = 3. A hit that began earlier
// gives a negative skip and draws from the run's first byte.
void HighlightRun(TextView* view, const BYTE* run, int n, int x, int y, const LineEntry& line) {
  int position = static_cast<int>(run - view->Text);
  const int skip = view->HitStart - position;
  if (skip >= 0) {
    if (skip > n) return;
    x += FitByWidths(view->CharWidths, run, kUnlimitedWidth, skip).Width;
    run += skip;
    n -= skip;
    position += skip;
  }
  n = std::min(n, view->HitEnd - position);
  if (n < 1) return;
  const int width = FitByWidths(view->CharWidths, run, kUnlimitedWidth, n).Width;
  const PageColours& colours = CurrentColours();
  // The fill reaches one pixel above and below the row. The run is drawn over it in hit colours,
  // and the DC's colours are put back.
  FillSolid(view->DC, RECT{x, y - 1, x + width, y + line.Height + 1}, colours.HitBack);
  const COLORREF oldText = SetTextColor(view->DC, colours.HitText);
  const COLORREF oldBack = SetBkColor(view->DC, colours.HitBack);
  DrawRun(view, run, n, x, y, width, line.Height);
  SetTextColor(view->DC, oldText);
  SetBkColor(view->DC, oldBack);
}

// Measured with the banner style selected. The box is the wider text plus 2 × (lineHeight + 4),
// capped at the view width and centred: lineHeight 16 with texts 200 and 150 wide gives 240. Its
// height is lineHeight × lines + 10, ending two pixels above the bottom, so DrawFrame's 5-pixel
// inset leaves exactly lineHeight × lines for the texts.
void ShowArticleBanner(TextView* view) {
  if (view == nullptr || view->Text == nullptr) return;
  const BannerTexts texts = FindBannerTexts(view->Text);
  if (texts.title == nullptr && texts.subtitle == nullptr) return;

  StylePass pass{view, nullptr};
  SelectPassStyle(pass, kBannerStyle);
  TEXTMETRICW metrics{};
  GetTextMetricsW(view->DC, &metrics);
  const int lineHeight = metrics.tmHeight;
  const int lines = texts.title != nullptr && texts.subtitle != nullptr ? 2 : 1;
  const RunFit title =
      texts.title != nullptr ? MeasureRun(view->DC, texts.title, view->Width, Length(texts.title)) : RunFit{};
  const RunFit subtitle = texts.subtitle != nullptr
                              ? MeasureRun(view->DC, texts.subtitle, view->Width, Length(texts.subtitle))
                              : RunFit{};

  const int boxWidth = std::min(std::max(title.Width, subtitle.Width) + (lineHeight + 4) * 2, view->Width);
  const int left = view->Left + (view->Width - boxWidth) / 2;
  RECT box{left, view->Top + view->Height - lineHeight * lines - 12, left + boxWidth,
           view->Top + view->Height - 2};
  DrawFrame(view->DC, box);
  const PageColours& colours = CurrentColours();
  FillSolid(view->DC, box, colours.BannerBack);

  const int innerWidth = box.right - box.left;
  int top = box.top;
  for (const auto& [text, fit] : {std::pair{texts.title, title}, std::pair{texts.subtitle, subtitle}}) {
    if (text == nullptr) continue;
    DrawColouredRun(view->DC, text, fit.Count, box.left + (innerWidth - fit.Width) / 2, top, fit.Width,
                    lineHeight, colours.BannerText, colours.BannerBack);
    top += lineHeight;
  }
  EndStylePass(pass);
}

// The path follows the font setting in AppState, not the DC.
void DrawRun(TextView* view, const BYTE* bytes, int n, int x, int y, int w, int h) {
  if (AppState.Font.FontAsciiBase == kUnicodeBase)
    DrawRunUnicode(view, bytes, n, RECT{x, y, x + w, y + h});
  else
    DrawRunConverted(view->DC, bytes, n, x, y, w, h);
}

// Walks from the last byte to the first, so the first stored byte ends at the left. A letter takes
// its CharWidths width leftwards from right; codes outside 16..127 or without a table take 0.
// After each byte right becomes left, so a point met next widens right back by previousWidth and
// is centred in its letter's cell, while a holam gets a 3-pixel cell there.
void DrawRunUnicode(TextView* view, const BYTE* bytes, int n, const RECT& rect) {
  HDC dc = view->DC;
  // A point drawn over its letter's cell must not paint background over the letter.
  SetBkMode(dc, TRANSPARENT);
  int left = rect.left;
  int right = rect.right;
  int previousWidth = 0;
  const bool lettersOnly = LettersOnly();
  for (int j = n - 1; j >= 0; --j) {
    const BYTE b = bytes[j];
    if (lettersOnly && textcode::IsVowelPoint(b)) continue;
    // A vowel point is stored before its letter, so it is met right after
    // the letter and takes the letter's cell; holam sits at its left edge.
    if (b == textcode::kHolam) {
      right = left + kHolamCell;
      previousWidth = kHolamCell;
    } else if (textcode::IsVowelPoint(b)) {
      right += previousWidth;
    } else {
      const int width = b >= 16 && b <= 127 && view->CharWidths != nullptr ? view->CharWidths[b - 16] : 0;
      previousWidth = width;
      left = right - width;
    }
    const DrawnPoints points = PointsToDraw(b);
    DrawCentred(dc, points.first, left, rect.top, right, rect.bottom);
    if (points.second == textcode::kHolamCodePoint) {
      // The holam of a lamed straddles the lamed's left edge.
      DrawCentred(dc, points.second, left - 2, rect.top, left + 1, rect.bottom);
      // A point stored before this pair then gets a 3-pixel cell from the lamed's left edge.
      previousWidth = kHolamCell;
    } else if (points.second != 0) {
      DrawCentred(dc, points.second, left, rect.top, right, rect.bottom);
    }
    right = left;
  }
}

// The conversion goes into the shared ConvBuffer and is drawn as NUL-terminated; if it fails,
// nothing is drawn.
void DrawRunConverted(HDC dc, const BYTE* bytes, int n, int x, int y, int w, int h) {
  const WCHAR* converted = TextToFont(bytes, n, &ConvBuffer, nullptr);
  if (converted == nullptr) return;
  RECT rect{x, y, x + w, y + h};
  DrawTextW(dc, converted, -1, &rect, kRunFormat);
}

void DrawColouredRun(HDC dc, const BYTE* bytes, int n, int x, int y, int w, int h,
                     COLORREF textColour, COLORREF backColour) {
  const COLORREF oldText = SetTextColor(dc, textColour);
  const COLORREF oldBack = SetBkColor(dc, backColour);
  DrawRunConverted(dc, bytes, n, x, y, w, h);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
}

void FillStock(HDC dc, int x, int y, int w, int h, int stockIndex) {
  const RECT rect{x, y, x + w, y + h};
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(stockIndex)));
}
