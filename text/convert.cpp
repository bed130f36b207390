/*
 * Converts text-code bytes into the reading font's code points by one of three columns picked from
 * AppState: Unicode with second code points, plain letters while points are hidden, or
 * single-byte. The result can be reversed with brackets mirrored. TextToFont writes into a shared
 * buffer that grows as needed. MeasureRun converts through that buffer, lets the DC's font fit the
 * code points, and maps the fit back to bytes with CodePointsOf. CodePointsOf's per-byte counts
 * must therefore match what TextToFont writes. FitByWidths measures bytes directly from a width
 * table indexed by code minus 16, with no conversion.
 */
#include "text/convert.h"

#include <cstdlib>
#include <string>

#include "app/app_state.h"
#include "platform/gdi.h"
#include "text/text_code.h"

// One buffer shared by every caller; each conversion through it replaces the previous result.
ConvBufferRecord ConvBuffer;

namespace {

bool UnicodeFont() { return AppState.Font.FontAsciiBase == kUnicodeBase; }

// The way text code becomes code points.
enum class Column { Unicode, Letters, SingleByte };

// Any base other than Unicode gives the single-byte column, whatever HidePoints says.
Column ActiveColumn() {
  if (!UnicodeFont()) return Column::SingleByte;
  return LettersOnly() ? Column::Letters : Column::Unicode;
}

// The number of code points one byte of text code converts to.
int CodePointsOf(BYTE b, Column column) {
  // These counts mirror the branches of TextToFont's loop, byte for byte.
  if (!textcode::HasTableEntry(b)) return 1;
  switch (column) {
    case Column::Unicode:
      return textcode::kUnicodeColumn[b - textcode::kFirstTableCode].second != 0 ? 2 : 1;
    case Column::Letters: return PlainCodePoint(b) != 0 ? 1 : 0;
    case Column::SingleByte: break;
  }
  return textcode::kSingleByteColumn[b - textcode::kFirstTableCode] != 0 ? 1 : 0;
}

// Room for two code points per text byte and the terminator.
WCHAR* AllocateCodePoints(int n) {
  // (n + 1) * 2 code points: for n = 3 that is 8, enough for six code points and the terminator.
  return static_cast<WCHAR*>(std::malloc((static_cast<std::size_t>(n) + 1) * 2 * sizeof(WCHAR)));
}

WCHAR* OutputFor(ConvBufferRecord* buffer, int n) {
  // The buffer is replaced only after the new allocation succeeds, so a failure leaves the old
  // buffer in place; without a buffer the caller owns the result.
  if (buffer != nullptr && buffer->Buffer != nullptr && buffer->Capacity >= n) return buffer->Buffer;
  WCHAR* out = AllocateCodePoints(n);
  if (out != nullptr && buffer != nullptr) {
    std::free(buffer->Buffer);
    buffer->Buffer = out;
    buffer->Capacity = n;
  }
  return out;
}

WCHAR Mirrored(WCHAR c) {
  switch (c) {
    case u'(': return u')';
    case u')': return u'(';
    case u'[': return u']';
    case u']': return u'[';
    case u'{': return u'}';
    case u'}': return u'{';
    default: return c;
  }
}

// Only codes 16 to 20 and 32 to 127 take a width from the table; every other byte is taken at zero
// width.
bool MeasuredByTable(BYTE b) { return (b >= 16 && b <= 20) || (b >= 32 && b <= 127); }

}  // namespace

bool LettersOnly() { return AppState.HidePoints != 0 && UnicodeFont(); }

WCHAR PlainCodePoint(BYTE b) {
  if (!textcode::HasTableEntry(b)) return b;
  // The single-byte column already holds each code's plain letter (at
  // 0xE0 + n for the letter 97 + n) or 0 for a point.
  constexpr BYTE kSingleByteAlef = 0xE0;
  const BYTE single = textcode::kSingleByteColumn[b - textcode::kFirstTableCode];
  // Values below 0xE0, including 0 for a point, are returned as they are; for example, 0xE2 gives
  // the Unicode alef plus 2.
  if (single < kSingleByteAlef) return single;
  return static_cast<WCHAR>(textcode::kUnicodeColumn[textcode::kAlef - textcode::kFirstTableCode].first +
                            (single - kSingleByteAlef));
}

WCHAR* TextToFont(const BYTE* text, int n, ConvBufferRecord* buffer, int* extra) {
  if (extra != nullptr) *extra = 0;
  // A negative count or missing text gives an empty, terminated string.
  if (n < 0 || text == nullptr) n = 0;
  WCHAR* out = OutputFor(buffer, n);
  if (out == nullptr) return nullptr;

  const Column column = ActiveColumn();
  int written = 0;
  for (int i = 0; i < n && text[i] != 0; ++i) {
    const BYTE b = text[i];
    if (!textcode::HasTableEntry(b)) {
      out[written++] = b;
    } else if (column == Column::Letters) {
      if (const WCHAR letter = PlainCodePoint(b)) out[written++] = letter;
    } else if (column == Column::Unicode) {
      const textcode::UnicodePair pair = textcode::kUnicodeColumn[b - textcode::kFirstTableCode];
      out[written++] = pair.first;
      if (pair.second != 0) out[written++] = pair.second;
    } else if (const BYTE single = textcode::kSingleByteColumn[b - textcode::kFirstTableCode]) {
      out[written++] = single;
    }
    // For example, a code with a second Unicode point adds 1, and a point hidden in the Letters
    // column adds -1.
    if (extra != nullptr) *extra += CodePointsOf(b, column) - 1;
  }
  out[written] = 0;

  if (n > 0 && AppState.Font.FontAsciiBase != kLowBase && (AppState.Flags & kReverseFlag) != 0)
    ReverseMirrored(out, written);
  return out;
}

int ReverseMirrored(WCHAR* string, int n) {
  if (n <= 0) return 0;
  auto* scratch = static_cast<WCHAR*>(std::malloc(static_cast<std::size_t>(n) * sizeof(WCHAR)));
  if (scratch == nullptr) return 1;
  // Writes from the back with brackets swapped, so "(ab]" becomes "[ba)".
  for (int i = 0; i < n; ++i) scratch[n - 1 - i] = Mirrored(string[i]);
  std::char_traits<WCHAR>::copy(string, scratch, static_cast<std::size_t>(n));
  std::free(scratch);
  return 0;
}

RunFit FitByWidths(const WORD* widths, const BYTE* text, int maxWidth, int count) {
  if (widths == nullptr) return {0, count};
  RunFit fit{0, 0};
  if (text == nullptr) return fit;
  // A byte measured by the table stops the run once it would overflow; unmeasured bytes are always
  // taken. For example, with widths of 5 and a maxWidth of 12, two bytes fit at 10, and the third
  // would reach 15.
  for (int left = count; left > 0 && text[fit.Count] != 0; --left) {
    const BYTE b = text[fit.Count];
    if (MeasuredByTable(b)) {
      const int width = fit.Width + widths[b - 16];
      if (width > maxWidth) break;
      fit.Width = width;
    }
    ++fit.Count;
  }
  return fit;
}

RunFit MeasureRun(HDC dc, const BYTE* text, int maxWidth, int count) {
  const WCHAR* converted = TextToFont(text, count, &ConvBuffer, nullptr);
  if (converted == nullptr) return {0, 0};
  const int length = static_cast<int>(std::char_traits<WCHAR>::length(converted));

  int fitted = 0;
  SIZE extent{};
  // With a negative maxWidth, fitted stays 0. The extent is then reset and measured again over the
  // fitted code points only, so Width covers exactly those.
  if (maxWidth >= 0) GetTextExtentExPointW(dc, converted, length, maxWidth, &fitted, nullptr, &extent);
  extent = SIZE{};
  if (fitted > 0) GetTextExtentExPointW(dc, converted, fitted, -1, nullptr, nullptr, &extent);

  // Back from code points to text bytes: a byte fits when all its code
  // points do; bytes that convert to nothing follow the byte before them.
  const Column column = ActiveColumn();
  RunFit fit{extent.cx, 0};
  for (int points = 0; fit.Count < count && text[fit.Count] != 0; ++fit.Count) {
    points += CodePointsOf(text[fit.Count], column);
    if (points > fitted) break;
  }
  return fit;
}
