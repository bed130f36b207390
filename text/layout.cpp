#include "text/layout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi.h"
#include "text/convert.h"
#include "text/scroll.h"
#include "text/text_code.h"
#include "text/view.h"

namespace {

constexpr int kTableStep = 128;
constexpr int kMaxCapacity = 0xFFFF - kTableStep;
constexpr int kUnlimitedWidth = 0x7FFF;

// Metrics of the font selected last: line height and hang column.
TEXTMETRICW Metrics;

// The running state of one layout pass.
struct LayoutPass {
  TextView* view;
  const BYTE* text;
  StylePass styles;
  int lineHeight;
  int style;
  int indent;
  int lines;       // entries made so far
  int blankLines;  // of them, those followed by a blank line
  int hangNeed[kAttrStyleMask + 1];  // per style key: the hang column its
                                     // widest hanging word needs
};

// The room kept at each side of the text area in the current style's font.
int Margin(const LayoutPass& pass) {
  const FontEntry* font = pass.view->CurrentFont;
  return font != nullptr ? font->InkMargin : 0;
}

void SelectLayoutStyle(LayoutPass& pass, int key) {
  SelectPassStyle(pass.styles, key);
  GetTextMetricsW(pass.view->DC, &Metrics);
  pass.lineHeight = Metrics.tmHeight;
  pass.style = key;
}

// Makes entry pass.lines available, growing the table by one step when it
// is full.
bool RoomForLine(LayoutPass& pass) {
  TextView* view = pass.view;
  if (pass.lines < view->LineCapacity) return true;
  const int capacity = view->LineCapacity + kTableStep;
  auto* grown = capacity <= kMaxCapacity
                    ? static_cast<LineEntry*>(std::malloc((capacity + 1) * sizeof(LineEntry)))
                    : nullptr;
  if (grown == nullptr) return false;
  std::copy(view->Lines, view->Lines + pass.lines, grown);
  std::free(view->Lines);
  view->Lines = grown;
  view->LineCapacity = static_cast<std::uint16_t>(capacity);
  return true;
}

LineEntry& NewLine(LayoutPass& pass) { return pass.view->Lines[pass.lines]; }

void FinishLine(LayoutPass& pass, LineEntry& line) {
  if ((line.Attr & kAttrBlankAfter) != 0) ++pass.blankLines;
  ++pass.lines;
}

// Rule length: up to 160 pixels as given, above that (b - 160) * 2 per cent
// of the view width; never wider than the view.
int RuleLength(int b, int viewWidth) {
  const int length = b <= 160 ? b : (b - 160) * viewWidth * 2 / 100;
  return std::min(length, viewWidth);
}

bool LayRule(LayoutPass& pass, BYTE attr, BYTE widthByte, int textPosition) {
  if (widthByte == 0) return true;
  if (!RoomForLine(pass)) return false;
  const TextView* view = pass.view;
  const int length = RuleLength(widthByte, view->Width);
  int x = view->Left;
  if ((attr & kAttrAlignMask) == kAttrAlignRight) x = view->Left + view->Width - length;
  if ((attr & kAttrAlignMask) == kAttrAlignCentre) x = view->Left + (view->Width - length) / 2;
  LineEntry& line = NewLine(pass);
  line = LineEntry{static_cast<std::uint16_t>(textPosition), 0, static_cast<std::uint16_t>(x), 0,
                   static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(pass.lineHeight),
                   attr};
  FinishLine(pass, line);
  return true;
}

RunFit Measure(const LayoutPass& pass, bool rightToLeft, const BYTE* run, int maxWidth, int count) {
  if (rightToLeft) return FitByWidths(pass.view->CharWidths, run, maxWidth, count);
  return MeasureRun(pass.view->DC, run, maxWidth, count);
}

// The bytes of the body that go on the line, given what fits: a fit that
// ends inside a word goes back to the last space (the line ends before the
// spaces there, which belong to no line) or hyphen (it stays on the line)
// after the first byte; a word longer than the line breaks after the fit.
// Where nothing fits at all, one character and the zero-width codes after
// it go on the line, so layout always moves on.
RunFit BreakLine(const LayoutPass& pass, bool rightToLeft, const BYTE* body, int avail, int n,
                 bool withFirstWord) {
  RunFit fit = Measure(pass, rightToLeft, body, avail, n);
  const BYTE after = body[fit.Count];
  if (after != 0 && after != ' ') {
    for (int k = fit.Count - 1; k >= 1; --k) {
      if (body[k] == ' ' || body[k] == '-') {
        int count = k + 1;
        if (body[k] == ' ') {
          count = k;
          while (body[count - 1] == ' ') --count;  // body[0] is never a space
        }
        return {Measure(pass, rightToLeft, body, avail, count).Width, count};
      }
    }
  }
  if (fit.Count == 0 && n > 0 && !withFirstWord) {
    const int count = 1 + Measure(pass, rightToLeft, body + 1, 0, n - 1).Count;
    return {Measure(pass, rightToLeft, body, kUnlimitedWidth, count).Width, count};
  }
  return fit;
}

int LineX(const LayoutPass& pass, BYTE attr, int hang, int bodyWidth) {
  const TextView* view = pass.view;
  const int margin = Margin(pass);
  const int left = view->Left + margin;
  const int width = view->Width - 2 * margin;
  const int start = pass.indent + hang;
  switch (attr & kAttrAlignMask) {
    case kAttrAlignRight: return left + width - start - bodyWidth;
    case kAttrAlignCentre: return left + pass.indent + (width - start - bodyWidth) / 2;
    default: return left + start;
  }
}

int Length(const BYTE* text) { return static_cast<int>(std::strlen(reinterpret_cast<const char*>(text))); }

int WordLength(const BYTE* text) {
  int n = 0;
  while (text[n] != 0 && text[n] != ' ') ++n;
  while (text[n] == ' ') ++n;
  return n;
}

bool OnlySpaces(const BYTE* text) {
  while (*text == ' ') ++text;
  return *text == 0;
}

// Lays the lines of one text record out. scan is the text in reading order
// (a reversed copy for right-to-left text), len bytes long.
bool LayLines(LayoutPass& pass, BYTE attr, int hang, int textPosition, const BYTE* scan, int len) {
  const TextView* view = pass.view;
  const bool rightToLeft = (attr & kAttrRightToLeft) != 0;
  int s = 0;
  for (;;) {
    while (scan[s] == ' ') ++s;
    if (scan[s] == 0) return true;
    if (!RoomForLine(pass)) return false;

    const int firstWord = hang > 0 ? WordLength(scan + s) : 0;
    const int bodyStart = s + firstWord;
    int avail = view->Width - 2 * Margin(pass) - pass.indent;
    if (hang > 0) avail = std::max(avail - hang, 0);
    const RunFit body = BreakLine(pass, rightToLeft, scan + bodyStart, avail, len - bodyStart, hang > 0);

    LineEntry& line = NewLine(pass);
    const int offset = rightToLeft ? textPosition + len - bodyStart - body.Count : textPosition + s;
    const int taken = firstWord + body.Count;
    const bool last = OnlySpaces(scan + s + taken);
    line = LineEntry{static_cast<std::uint16_t>(offset),
                     static_cast<std::uint16_t>(body.Count),
                     static_cast<std::uint16_t>(LineX(pass, attr, hang, body.Width)),
                     static_cast<std::uint16_t>(hang),
                     static_cast<std::uint16_t>(body.Width),
                     static_cast<std::uint16_t>(pass.lineHeight),
                     static_cast<BYTE>(last ? attr : attr & ~kAttrBlankAfter)};
    FinishLine(pass, line);
    // The hang column stays as indent for the paragraph's following lines.
    pass.indent += hang;
    hang = 0;
    s += taken;
  }
}

// The hang column of a level in the current style's font, measured from its
// letters: room for `level` of its widest letters and a full stop (a number
// of that many letters), then a space, with the ink either may reach past
// its cell. With the level's share of the font's widest character it makes
// the column of every paragraph of that level, whatever numbers an Article
// holds.
int LetterColumn(const LayoutPass& pass, int level) {
  const FontEntry* font = pass.view->CurrentFont;
  if (font == nullptr) return 0;
  int widest = 0;
  for (int c = 16; c < 16 + kWidthCount; ++c)
    if (textcode::IsLetter(static_cast<BYTE>(c))) widest = std::max<int>(widest, font->Widths[c - 16]);
  return level * widest + font->Widths['.' - 16] + font->Widths[' ' - 16] +
         2 * std::max(0, font->InkMargin - 1);
}

bool LayParagraph(LayoutPass& pass, BYTE attr, int level, int textPosition) {
  if (((attr ^ pass.style) & kAttrStyleMask) != 0) SelectLayoutStyle(pass, attr);
  const BYTE* text = pass.text + textPosition;
  const int len = Length(text);
  int hang = 0;
  if (level > 0) {
    pass.indent &= 0x3F;
    hang = std::max({(level + 1) * Metrics.tmMaxCharWidth / 2, LetterColumn(pass, level),
                     pass.hangNeed[attr & kAttrStyleMask]});
  }
  if (pass.indent >= pass.view->Width || pass.indent < 0) pass.indent = 0;
  if ((attr & kAttrRightToLeft) == 0) return LayLines(pass, attr, hang, textPosition, text, len);

  // Right-to-left text is stored in display order; lines break in reading
  // order, so they are found on a reversed copy.
  auto* reading = static_cast<BYTE*>(std::malloc(len + 1));
  if (reading == nullptr) return false;
  std::reverse_copy(text, text + len, reading);
  reading[len] = 0;
  const bool done = LayLines(pass, attr, hang, textPosition, reading, len);
  std::free(reading);
  return done;
}

// The hanging word of a record: its first word in reading order, stored
// last in right-to-left text.
struct Word {
  const BYTE* bytes;
  int n;
};

Word FirstWord(const BYTE* text, bool rightToLeft) {
  if (!rightToLeft) {
    while (*text == ' ') ++text;
    int n = 0;
    while (text[n] != 0 && text[n] != ' ') ++n;
    return {text, n};
  }
  int end = Length(text);
  while (end > 0 && text[end - 1] == ' ') --end;
  int start = end;
  while (start > 0 && text[start - 1] != ' ') --start;
  return {text + start, end - start};
}

// The hang column a hanging word needs in the current style's font, from
// the column's outer edge (the area's side) to the body's: the word's ink,
// a space's width clear of it, and the ink the body's first letter may
// reach past its cell.
int HangNeed(const LayoutPass& pass, Word word, bool rightToLeft) {
  const FontEntry* font = pass.view->CurrentFont;
  if (font == nullptr || word.n == 0) return 0;
  const RunFit fit = FitByWidths(font->Widths, word.bytes, kUnlimitedWidth, word.n);
  const InkSpan ink = RunInk(*font, word.bytes, word.n);
  const int wordInk = rightToLeft ? fit.Width - ink.Left : ink.Right;
  const int gap = std::max<int>(1, font->Widths[' ' - 16]);
  return wordInk + gap + std::max(0, font->InkMargin - 1);
}

// Before the lines are made: for each style key, the hang column that the
// widest hanging word of that style needs, so that every paragraph of a
// style keeps the same body edge and no number meets its text.
void MeasureHangingWords(LayoutPass& pass) {
  const BYTE* text = pass.text;
  for (int p = 0; text[p] != 0;) {
    const BYTE attr = text[p];
    const int textPosition = p + 2;
    const BYTE* recordText = text + textPosition;
    const bool hangs = (text[p + 1] >> 6) > 0 && recordText[0] != ' ' && recordText[0] != 0;
    if (hangs && !IsRule(attr)) {
      if (((attr ^ pass.style) & kAttrStyleMask) != 0) SelectLayoutStyle(pass, attr);
      const bool rightToLeft = (attr & kAttrRightToLeft) != 0;
      int& need = pass.hangNeed[attr & kAttrStyleMask];
      need = std::max(need, HangNeed(pass, FirstWord(recordText, rightToLeft), rightToLeft));
    }
    p = textPosition + Length(recordText) + 1;
  }
}

bool LayRecords(LayoutPass& pass) {
  const BYTE* text = pass.text;
  int previousIndent = 0;
  for (int p = 0; text[p] != 0;) {
    const BYTE attr = text[p];
    const BYTE indentByte = text[p + 1];
    const int textPosition = p + 2;
    int level = indentByte >> 6;
    // A hanging record that begins with a space continues the paragraph
    // before it: no hanging word, the same indent moved by the difference.
    if (level > 0 && text[textPosition] == ' ' && pass.lines > 0) {
      if (((indentByte ^ previousIndent) & 0x3F) != 0)
        pass.indent += (indentByte & 0x3F) - (previousIndent & 0x3F);
      level = 0;
    } else {
      pass.indent = indentByte;
    }
    previousIndent = indentByte;

    const bool done = IsRule(attr) ? LayRule(pass, attr, indentByte, textPosition)
                                   : LayParagraph(pass, attr, level, textPosition);
    if (!done) return false;
    p = textPosition + Length(text + textPosition) + 1;
  }
  return true;
}

// A text the view does not hold was handed over with the call.
void ReleaseUnadopted(TextView* view, BYTE* text) {
  if (text != view->Text) std::free(text);
}

bool Malformed(const BYTE* text) { return text[0] == 0 || (text[2] == 0 && !IsRule(text[0])); }

// The lines laid out so far stay, followed by an all-zero entry.
int FailOutOfMemory(LayoutPass& pass, BYTE* text) {
  pass.view->Lines[pass.lines] = LineEntry{};
  pass.view->LineCount = static_cast<std::uint16_t>(pass.lines);
  EndStylePass(pass.styles);
  ReleaseUnadopted(pass.view, text);
  return kOutOfMemory;
}

}  // namespace

int LayoutArticle(TextView* view, BYTE* text, LayoutMode mode) {
  if (view == nullptr) return kNoView;
  view->HitStart = view->HitEnd = 0;
  view->TotalLines = view->MaxTopLine = 0;
  if (text == nullptr) {
    if (mode == LayoutMode::Replace) {
      std::free(view->Text);
      view->Text = nullptr;
    }
    return kNoText;
  }
  if (Malformed(text)) {
    ReleaseUnadopted(view, text);
    return kMalformedText;
  }
  if (mode == LayoutMode::Replace && view->Text != text) {
    std::free(view->Text);
    view->Text = nullptr;
    view->KeptAnchor = 0;  // it named a character of the old text
  }
  if (view->Lines == nullptr || view->LineCapacity == 0) {
    std::free(view->Lines);
    view->LineCapacity = 0;
    view->Lines = static_cast<LineEntry*>(std::malloc((kTableStep + 1) * sizeof(LineEntry)));
    if (view->Lines == nullptr) {
      ReleaseUnadopted(view, text);
      return kOutOfMemory;
    }
    view->LineCapacity = kTableStep;
  }

  LayoutPass pass{view, text, StylePass{view, nullptr}, 0, 0, 0, 0, 0, {}};
  SelectLayoutStyle(pass, kStyleInitial);
  MeasureHangingWords(pass);
  if (pass.style != kStyleInitial) SelectLayoutStyle(pass, kStyleInitial);
  if (!LayRecords(pass)) return FailOutOfMemory(pass, text);

  LineEntry* lines = view->Lines;
  lines[pass.lines] = LineEntry{};
  int total = pass.lines + pass.blankLines;
  if (pass.lines > 0 && (lines[pass.lines - 1].Attr & kAttrBlankAfter) != 0) {
    lines[pass.lines - 1].Attr &= ~kAttrBlankAfter;
    --total;
  }
  if (total > 0xFFFF) return FailOutOfMemory(pass, text);
  view->LineCount = static_cast<std::uint16_t>(pass.lines);
  view->TotalLines = static_cast<std::uint16_t>(total);
  view->Text = text;
  ComputeMaxTopLine(view);
  EndStylePass(pass.styles);
  return kLaidOut;
}
