// Shared fixtures of the index tests: a drawing surface, a view whose style
// fonts are a monospaced Hebrew face (every letter and the space one cell
// wide, so layouts are counted in cells), and entry lists built entry by
// entry.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "index/entry_list.h"
#include "index/index_paint.h"
#include "index/index_view.h"
#include "platform/gdi.h"
#include "platform/testing.h"
#include "text/convert.h"

namespace fixture {

inline constexpr int kLeft = 10;
inline constexpr int kTop = 5;
inline constexpr BYTE kShown = 0x81;        // Visible, style key 1
inline constexpr BYTE kHidden = 0x01;       // style key 1
inline constexpr BYTE kShownOpen = 0xC1;    // Visible, Expanded
inline constexpr WORD kGroup = 0x8000;
inline constexpr WORD kTarget = 0x4000;

// An entry list built entry by entry. Labels are given in reading order,
// with a..z standing for the text code's letters 97..122, and stored
// reversed (display order), as the index resource holds them.
struct ListBuilder {
  std::vector<BYTE> bytes;

  ListBuilder& Entry(WORD id, BYTE style, BYTE level, const std::string& reading) {
    bytes.push_back(static_cast<BYTE>(id & 0xFF));
    bytes.push_back(static_cast<BYTE>(id >> 8));
    bytes.push_back(style);
    bytes.push_back(level);
    bytes.insert(bytes.end(), reading.rbegin(), reading.rend());
    bytes.push_back(0);
    return *this;
  }
  // A malloc'd copy of exactly the bytes built, with the end entry when asked.
  EntryList Take(bool withEnd = true) const {
    std::vector<BYTE> all = bytes;
    if (withEnd) all.insert(all.end(), 5, 0);
    auto* copy = static_cast<BYTE*>(std::malloc(std::max<std::size_t>(all.size(), 1)));
    std::memcpy(copy, all.data(), all.size());
    return {copy, all.size()};
  }
};

// The stored label of entry `index` (display order), as a string.
inline std::string StoredLabel(const EntryList& list, const IndexEntry& entry) {
  const char* label = reinterpret_cast<const char*>(list.Bytes + entry.Position + 4);
  return std::string(label, entry.LabelLength);
}

inline std::string Reading(std::string stored) {
  std::reverse(stored.begin(), stored.end());
  return stored;
}

// A 16 px monospaced Hebrew face, Unicode addressing.
inline FontChoice MonospacedFont() {
  FontChoice font{};
  SetFontName(font, u"Miriam Mono CLM");
  font.FontSize = 16;
  font.FontAsciiBase = kUnicodeBase;
  return font;
}

// A surface with a DC, and views over it whose fonts are monospaced.
class IndexTest : public testing::Test {
 protected:
  static constexpr int kSurfaceWidth = 400;
  static constexpr int kSurfaceHeight = 400;

  HDC dc = nullptr;
  IndexView* view = nullptr;
  int cell = 0;  // the advance of every letter and the space
  int rowHeight = 0;

  void SetUp() override {
    AppState.Font.FontAsciiBase = kUnicodeBase;
    AppState.Flags = 0;
    dc = TestCreateSurfaceDC(kSurfaceWidth, kSurfaceHeight, 1.0);
    ASSERT_NE(dc, nullptr);
    IndexView* probe = MakeView(100, 100);
    HFONT old = SelectStyleFont(probe, 1);
    cell = MeasureRun(dc, reinterpret_cast<const BYTE*>("a"), 1000, 1).Width;
    const RunFit three = MeasureRun(dc, reinterpret_cast<const BYTE*>("a b"), 1000, 3);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    rowHeight = metrics.tmHeight;
    SelectObject(dc, old);
    DestroyIndexView(probe);
    ASSERT_GT(cell, 0);
    ASSERT_EQ(three.Width, 3 * cell) << "the test font is not monospaced";
  }
  void TearDown() override {
    DestroyIndexView(view);
    TestDestroySurfaceDC(dc);
  }

  // A view of width x height at (kLeft, kTop), 16 px monospaced fonts.
  IndexView* MakeView(int width, int height) {
    const FontChoice font = MonospacedFont();
    return CreateIndexView(dc, RECT{kLeft, kTop, kLeft + width, kTop + height}, &font, 100);
  }
  // view laid out from `list` (the previous view released).
  WORD Lay(const ListBuilder& list, int width, int height) {
    DestroyIndexView(view);
    view = MakeView(width, height);
    return LayoutIndex(view, list.Take());
  }

  // The label bytes of row r, in reading order.
  std::string RowText(int r) const {
    const IndexRow& row = view->Rows[r];
    return Reading(std::string(reinterpret_cast<const char*>(view->Data.Bytes + row.Offset), row.Count));
  }
  std::string VisibleMap() const {
    std::string map;
    for (int r = 0; r < view->RowCount; ++r) map += IsVisible(view->Rows[r]) ? 'v' : '-';
    return map;
  }
};

}  // namespace fixture
