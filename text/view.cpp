/*
 * Owns a TextView's record, its line table and its fonts for each style. Fonts live in a list of
 * FontEntry records keyed by the low five bits of a style key. SelectStyle finds or makes an
 * entry, selects its font into the DC, points CharWidths at its table and measures that table
 * after the font is made. A font change remakes every entry's font, relays the Article out and
 * repaints; a StylePass restores the DC's earlier font at its end.
 */
#include "text/view.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/gdi.h"
#include "text/colours.h"
#include "text/convert.h"
#include "text/layout.h"
#include "text/paint.h"
#include "text/scroll.h"
#include "text/text_code.h"

namespace {

// Larger wins over smaller. Size 16 gives 20 larger, 12 smaller (16 × 6 / 8) and 16 plain; a zero
// size gives 20 or 14 for those styles and stays 0 plain.
LONG FontHeight(int size, int style) {
  if ((style & kStyleLarger) != 0) return size != 0 ? size * 5 / 4 : 20;
  if ((style & kStyleSmaller) != 0) return size != 0 ? size * 6 / 8 : 14;
  return size;
}

// Creates the entry's font for its style key and marks its widths unmeasured.
void MakeFont(const TextView* view, FontEntry* entry) {
  const LOGFONTW font = StyleFontDescription(view->Font, entry->Style);
  entry->Handle = CreateFontIndirectW(&font);
  // These sentinels make Unmeasured report the table as stale, so SelectStyle measures it once the
  // font is selected.
  entry->Widths[0] = kUnmeasuredWidth0;
  entry->Widths[1] = kUnmeasuredWidth1;
}

bool Unmeasured(const FontEntry* entry) {
  return entry->Widths[0] == kUnmeasuredWidth0 || entry->Widths[1] == kUnmeasuredWidth1;
}

// The code point whose extent is the advance of text code c: the letter of a
// pair code, nothing (0) for a point that is not drawn; the plain letter of
// a marked letter while points are hidden.
WCHAR MeasuredCodePoint(int c) {
  // Codes without an entry are measured as themselves. A single-byte font uses its column's byte,
  // which is 0 for a dropped point.
  if (!textcode::HasTableEntry(static_cast<BYTE>(c))) return static_cast<WCHAR>(c);
  const int index = c - textcode::kFirstTableCode;
  if (AppState.Font.FontAsciiBase != kUnicodeBase) return textcode::kSingleByteColumn[index];
  if (LettersOnly()) return PlainCodePoint(static_cast<BYTE>(c));
  const textcode::UnicodePair pair = textcode::kUnicodeColumn[index];
  return pair.second != 0 ? pair.second : pair.first;
}

// The ink past the cells of the entry's codes: the widest a letter reaches
// past its own cell, and the widest a vowel point reaches past the
// narrowest letter it may be centred under (the holam of a lamed pair sits
// on the lamed's left edge).
int InkOverhang(const FontEntry* entry) {
  // Letter ink past its cell shows as a negative InkLeft or InkRight. A point, stored with
  // −halfInk on both sides, reaches halfInk − narrowest/2 past a centred letter, and a holam
  // reaches halfInk + 1. Example: halfInk 3 and narrowest 8 give −1 and 4.
  int overhang = 0;
  int narrowest = 0x7FFF;
  for (int c = 16; c < 16 + kWidthCount; ++c) {
    const int i = c - 16;
    if (textcode::IsVowelPoint(static_cast<BYTE>(c))) continue;
    overhang = std::max({overhang, -entry->InkLeft[i], -entry->InkRight[i]});
    if (textcode::IsLetter(static_cast<BYTE>(c)) && entry->Widths[i] > 0)
      narrowest = std::min<int>(narrowest, entry->Widths[i]);
  }
  if (narrowest == 0x7FFF) narrowest = 0;
  for (int c = textcode::kFirstPoint; c <= textcode::kHolam; ++c) {
    const int halfInk = -entry->InkLeft[c - 16];
    overhang = std::max(overhang, halfInk - narrowest / 2);
    if (c == textcode::kHolam) overhang = std::max(overhang, halfInk + 1);
  }
  return overhang;
}

// The entry's font is selected into dc.
void MeasureWidths(HDC dc, FontEntry* entry) {
  // The advance is the text extent; InkLeft is the ABC A width, and InkRight is the extent less A
  // and B. Points then get width 0 and −halfInk on both sides. Example: extent 6, A 1, B 3 gives
  // InkRight 2 and halfInk (6 − 1 − 2 + 1) / 2 = 2.
  for (int c = 16; c < 16 + kWidthCount; ++c) {
    const WCHAR point = MeasuredCodePoint(c);
    SIZE extent{};
    ABC ink{0, 0, 0};
    if (point != 0) {
      GetTextExtentExPointW(dc, &point, 1, -1, nullptr, nullptr, &extent);
      GetCharABCWidthsW(dc, point, point, &ink);
    }
    const int i = c - 16;
    entry->Widths[i] = static_cast<WORD>(extent.cx);
    entry->InkLeft[i] = static_cast<std::int16_t>(ink.abcA);
    entry->InkRight[i] = static_cast<std::int16_t>(extent.cx - ink.abcA - static_cast<int>(ink.abcB));
  }
  for (int c = textcode::kFirstPoint; c <= textcode::kHolam; ++c) {
    const int i = c - 16;
    const int halfInk = (entry->Widths[i] - entry->InkLeft[i] - entry->InkRight[i] + 1) / 2;
    entry->Widths[i] = 0;
    entry->InkLeft[i] = entry->InkRight[i] = static_cast<std::int16_t>(-halfInk);
  }
  entry->InkMargin = static_cast<std::int16_t>(InkOverhang(entry) + 1);
}

FontEntry* FindEntry(const TextView* view, int style) {
  for (FontEntry* entry = view->FontList; entry != nullptr; entry = entry->Next)
    if (entry->Style == style) return entry;
  return nullptr;
}

// Only the handles go; the entries stay, and SelectStyle makes an entry's font again on its next
// use.
void ReleaseFontHandles(TextView* view) {
  for (FontEntry* entry = view->FontList; entry != nullptr; entry = entry->Next) {
    if (entry->Handle != nullptr) DeleteObject(entry->Handle);
    entry->Handle = nullptr;
  }
}

// Every entry gets a font from the new choice, whether or not it had a handle, and is marked
// unmeasured.
void RemakeFonts(TextView* view, const FontChoice& fontChoice) {
  view->Font = fontChoice;
  for (FontEntry* entry = view->FontList; entry != nullptr; entry = entry->Next) {
    if (entry->Handle != nullptr) DeleteObject(entry->Handle);
    MakeFont(view, entry);
  }
}

}  // namespace

// Only the low five bits choose size and weight; colour flags in the key do not change the font.
LOGFONTW StyleFontDescription(const FontChoice& choice, int key) {
  const int style = key & 0x1F;
  LOGFONTW font{};
  font.lfHeight = FontHeight(choice.FontSize, style);
  font.lfWeight = (style & kStyleBold) != 0 ? FW_BOLD : FW_NORMAL;
  std::copy(std::begin(choice.FontName), std::end(choice.FontName), font.lfFaceName);
  return font;
}

COLORREF StyleColour(int key) {
  const int heading = kStyleLarger | kStyleBold;
  return (key & heading) == heading ? CurrentColours().Title : CurrentColours().Body;
}

// Lays the run out from x 0 by table widths. It takes the outermost ink of codes that have both a
// width and some ink, so zero-width points add nothing. Widths 8 and 10 with ink sides (−1, 0) and
// (0, −2) give Left −1 and Right 20. A run with no ink gives 0 to 0.
InkSpan RunInk(const FontEntry& font, const BYTE* run, int n) {
  InkSpan ink{0x7FFF, -0x7FFF};
  int x = 0;
  for (int j = 0; j < n; ++j) {
    const int c = run[j];
    if (c < 16 || c >= 16 + kWidthCount) continue;
    const int i = c - 16;
    const int width = font.Widths[i];
    if (width > 0 && width - font.InkLeft[i] - font.InkRight[i] > 0) {
      ink.Left = std::min(ink.Left, x + font.InkLeft[i]);
      ink.Right = std::max(ink.Right, x + width - font.InkRight[i]);
    }
    x += width;
  }
  return ink.Left <= ink.Right ? ink : InkSpan{0, 0};
}

// calloc leaves every field zero. The capacity is clamped to 0..0xFFFE, and one extra entry is
// allocated for the Attr 0 terminator, written at once so the table reads empty. A failed table
// allocation still returns the view, with Lines null.
TextView* CreateView(HDC dc, const RECT* rect, const FontChoice* fontChoice, int capacity) {
  if (dc == nullptr) return nullptr;
  auto* view = static_cast<TextView*>(std::calloc(1, sizeof(TextView)));
  if (view == nullptr) return nullptr;
  view->DC = dc;
  if (fontChoice != nullptr) view->Font = *fontChoice;
  if (rect != nullptr) {
    view->Left = rect->left;
    view->Top = rect->top;
    view->Width = rect->right - rect->left;
    view->Height = rect->bottom - rect->top;
  }
  capacity = std::clamp(capacity, 0, 0xFFFF - 1);
  if (capacity > 0) {
    view->Lines = static_cast<LineEntry*>(std::malloc((capacity + 1) * sizeof(LineEntry)));
    if (view->Lines != nullptr) {
      view->Lines[0] = LineEntry{};
      view->LineCapacity = static_cast<std::uint16_t>(capacity);
    }
  }
  return view;
}

int ResizeView(TextView* view, int width, int height) {
  if (view == nullptr) return -1;
  // −5 for a non-positive size, with nothing changed; otherwise the relayout's result.
  if (width <= 0 || height <= 0) return -5;
  view->Width = width;
  view->Height = height;
  return LayoutArticle(view, view->Text, LayoutMode::Keep);
}

// A null choice only releases the font handles. A new choice relays out and repaints with erase
// when that gives kLaidOut; otherwise it returns 1 unpainted.
int SetViewFont(TextView* view, const FontChoice* fontChoice) {
  if (view == nullptr) return -1;
  if (fontChoice == nullptr) {
    ReleaseFontHandles(view);
    return 0;
  }
  RemakeFonts(view, *fontChoice);
  if (LayoutArticle(view, view->Text, LayoutMode::Keep) != kLaidOut) return 1;
  return PaintView(view, PaintErase::Erase);
}

// The anchor is read from the old layout before the fonts change. It is stored in KeptAnchor only
// when found again, so a later refont whose top line still shows it returns the same anchor.
int RefontViewKeepingTop(TextView* view, const FontChoice* fontChoice) {
  if (view == nullptr || fontChoice == nullptr) return -1;
  const int anchor = TopLineAnchor(view);
  RemakeFonts(view, *fontChoice);
  if (LayoutArticle(view, view->Text, LayoutMode::Keep) != kLaidOut) return 1;
  if (anchor >= 0 && ScrollToCharacter(view, anchor) != 0) view->KeptAnchor = anchor;
  return PaintView(view, PaintErase::Erase);
}

// Handles are deleted before their entries are freed. With any other record value the record stays
// allocated, with its pointers and counts cleared.
void FreeView(TextView* view, FreeRecord record) {
  if (view == nullptr) return;
  std::free(view->Text);
  view->Text = nullptr;
  std::free(view->Lines);
  view->Lines = nullptr;
  view->LineCapacity = 0;
  view->LineCount = 0;
  ReleaseFontHandles(view);
  while (FontEntry* entry = view->FontList) {
    view->FontList = entry->Next;
    std::free(entry);
  }
  view->CharWidths = nullptr;
  view->CurrentFont = nullptr;
  if (record == FreeRecord::Release) std::free(view);
}

// Returns the font selected before, or null when the entry cannot be allocated or its font made.
// Measuring follows SelectObject because MeasureWidths measures the DC's current font.
HFONT SelectStyle(TextView* view, int key) {
  if (view == nullptr) return nullptr;
  const int style = key & 0x1F;
  FontEntry* entry = FindEntry(view, style);
  bool fresh = false;
  if (entry == nullptr || entry->Handle == nullptr) {
    // An entry whose font was released or could not be made is made again
    // in place, so failed attempts never pile up entries.
    if (entry == nullptr) {
      entry = static_cast<FontEntry*>(std::calloc(1, sizeof(FontEntry)));
      if (entry == nullptr) return nullptr;
      entry->Style = static_cast<BYTE>(style);
      entry->Next = view->FontList;
      view->FontList = entry;
    }
    MakeFont(view, entry);
    if (entry->Handle == nullptr) return nullptr;
    fresh = true;
  }
  // Either colour flag sets the style's text colour; without them the DC's colour stays.
  if ((key & (kWithColour | kWithColourAlso)) != 0) SetTextColor(view->DC, StyleColour(style));
  auto* previous = static_cast<HFONT>(SelectObject(view->DC, entry->Handle));
  view->CharWidths = entry->Widths;
  view->CurrentFont = entry;
  if (fresh || Unmeasured(entry)) MeasureWidths(view->DC, entry);
  return previous;
}

// Only the first call's previous font is kept: the one from before the pass, which EndStylePass
// selects back.
void SelectPassStyle(StylePass& pass, int key) {
  HFONT previous = SelectStyle(pass.View, key);
  if (pass.Kept == nullptr) pass.Kept = previous;
}

void EndStylePass(StylePass& pass) {
  if (pass.Kept != nullptr) SelectObject(pass.View->DC, pass.Kept);
  pass.Kept = nullptr;
}
