// Seeded random entry lists (well formed, damaged and pure noise) in random
// areas, then random taps, toggles, scrolls, reveals and resizes: the rows
// stay consistent with the list and each other after every step. Lists are
// blocks of exactly their size, so the sanitizer build catches any read
// past them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/index/index_fixture.h"

namespace {

using Random = std::mt19937;

// Both ends are inclusive, as with std::uniform_int_distribution, so Between(random, 0, 3) yields
// 0, 1, 2 or 3. Every draw advances the one seeded generator, so a whole run replays identically.
int Between(Random& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

// Label bytes: mostly letters and spaces, some vowel points and other codes.
BYTE LabelByte(Random& random) {
  // Six picks in ten (0 to 5) draw from 97 to 123 and two (6, 7) give a space. The last two give
  // any byte from 1 to 255, so LabelByte never returns zero.
  const int pick = Between(random, 0, 9);
  if (pick < 6) return static_cast<BYTE>(Between(random, 97, 123));
  if (pick < 8) return ' ';
  return static_cast<BYTE>(Between(random, 1, 255));
}

// Makes 0 to 40 entries. Each is two id bytes (low byte first), a style byte, a fourth byte, then
// the label bytes and a closing zero.
std::vector<BYTE> EntryBytes(Random& random) {
  std::vector<BYTE> bytes;
  const int entries = Between(random, 0, 40);
  for (int i = 0; i < entries; ++i) {
    // The top two bits come from 0 to 3 shifted by 14 and the low bits from 0 to 15. For example,
    // 2 and 5 give 0x8005, which is pushed as 0x05 then 0x80.
    const int id = (Between(random, 0, 3) << 14) | Between(random, 0, 15);
    bytes.push_back(static_cast<BYTE>(id & 0xFF));
    bytes.push_back(static_cast<BYTE>(id >> 8));
    // The style is zero about one time in 31 and otherwise 1 to 255.
    const int style = Between(random, 0, 30) == 0 ? 0 : Between(random, 1, 255);
    bytes.push_back(static_cast<BYTE>(style));
    // The fourth byte is usually 0 to 4. About one time in nine it is any byte, so out-of-range
    // values reach the layout as well.
    bytes.push_back(static_cast<BYTE>(Between(random, 0, 8) == 0 ? Between(random, 0, 255)
                                                                  : Between(random, 0, 4)));
    // A length of zero gives an entry that is only its header and its terminator.
    const int length = Between(random, 0, 25);
    for (int j = 0; j < length; ++j) {
      const BYTE b = LabelByte(random);
      if (b != 0) bytes.push_back(b);
    }
    bytes.push_back(0);
  }
  return bytes;
}

// A list as the dialog might get it: well formed, cut anywhere, or noise.
std::vector<BYTE> RandomList(Random& random) {
  std::vector<BYTE> bytes;
  // Case 0 (a quarter of lists) is well formed plus five zero bytes. Cases 1 and 2 (half) are cut
  // at a random length. The rest are 0 to 200 random bytes.
  switch (Between(random, 0, 3)) {
    case 0:
      bytes = EntryBytes(random);
      bytes.insert(bytes.end(), 5, 0);
      break;
    case 1:
    case 2:
      bytes = EntryBytes(random);
      // The cut can fall inside an id, a header or a label before its zero, or leave the list
      // empty.
      bytes.resize(Between(random, 0, static_cast<int>(bytes.size())));
      break;
    default:
      bytes.resize(Between(random, 0, 200));
      for (BYTE& b : bytes) b = static_cast<BYTE>(Between(random, 0, 255));
  }
  return bytes;
}

// The block is exactly the list's length, so a read one past the end leaves the allocation. An
// empty list still gets a one-byte block so the pointer is not null, but its size stays 0.
EntryList ExactBlock(const std::vector<BYTE>& bytes) {
  auto* block = static_cast<BYTE*>(std::malloc(std::max<std::size_t>(bytes.size(), 1)));
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  return {block, bytes.size()};
}

// Run after every step. ASSERTs rather than EXPECTs stop at the first broken row, before a bad
// offset is used again.
void ExpectConsistent(const IndexView& view) {
  int visible = 0;
  for (int r = 0; r < view.RowCount; ++r) {
    const IndexRow& row = view.Rows[r];
    ASSERT_GE(row.Count, 1) << "row " << r;
    ASSERT_LE(row.Offset + row.Count, view.Data.Size) << "row " << r;
    // No zero inside the row's span means a row never runs across an entry's terminating zero.
    ASSERT_EQ(std::memchr(view.Data.Bytes + row.Offset, 0, row.Count), nullptr) << "row " << r;
    visible += IsVisible(row) ? 1 : 0;
  }
  ASSERT_EQ(view.VisibleRows, visible);
  ASSERT_LE(view.MaxTopRow, view.VisibleRows);
  // Rows holds one slot past RowCount. Whenever the array exists, that slot must have all five
  // fields summing to zero.
  if (view.Rows != nullptr) {
    const IndexRow& end = view.Rows[view.RowCount];
    ASSERT_EQ(end.Id + end.Style + end.Count + end.Offset + end.Height, 0) << "terminating slot";
  }
}

class RandomLists : public fixture::IndexTest {
 protected:
  // One random operation on the view.
  void Step(Random& random) {
    // Read before the operation, so the ranges below are based on the row count before this step.
    const int rows = view->RowCount;
    switch (Between(random, 0, 6)) {
      case 0: {
        // Taps reach 20 pixels beyond each edge of the view, so misses outside the area are tried
        // too.
        const int x = view->Left + Between(random, -20, view->Width + 20);
        const int y = view->Top + Between(random, -20, view->Height + 20);
        const std::int32_t result = HitTestIndex(view, x, y);
        // A positive result must name a row that IsTarget accepts and whose RowNumber equals the
        // result. Zero and negative results are not checked.
        if (result > 0) {
          const bool target = std::any_of(view->Rows, view->Rows + rows, [result](const IndexRow& row) {
            return IsTarget(row) && RowNumber(row) == result;
          });
          ASSERT_TRUE(target) << "a tap chose " << result;
        }
        break;
      }
      case 1:
        // Indices run from -1 to rows + 1, one below and two above the range 0 to rows - 1.
        ToggleRow(view, Between(random, -1, rows + 1));
        break;
      case 2:
        // The amount is (-5 to 5) times (1 to 20), so from -100 to 100, and zero is possible.
        ScrollRows(view, Between(random, -5, 5) * Between(random, 1, 20));
        break;
      case 3:
        RevealArticle(view, Between(random, 0, 16));
        break;
      case 4:
        ShowEntryRows(view, Between(random, -1, rows + 1),
                      Between(random, 0, 1) != 0 ? RowDirection::Forward : RowDirection::Backward);
        break;
      case 5: {
        // The expansion is saved before the resize and restored after it. The test then releases
        // the saved block with std::free.
        ExpansionPair* saved = SaveExpansion(view);
        // Widths and heights from -10 include zero and negative sizes.
        ResizeIndex(view, Between(random, -10, 300), Between(random, -10, 300));
        RestoreExpansion(view, saved);
        std::free(saved);
        break;
      }
      default:
        PaintIndex(view, PaintErase::Erase);
    }
  }
};

TEST_F(RandomLists, KeepTheRowsWithinTheListAndConsistent) {
  // A fixed seed makes every run draw the same lists and steps, so the round named by SCOPED_TRACE
  // can be replayed.
  Random random(20261212);
  const FontChoice font = fixture::MonospacedFont();
  for (int round = 0; round < 1000; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::vector<BYTE> bytes = RandomList(random);
    // Drops the previous round's view before the next one is made.
    DestroyIndexView(view);
    const int left = Between(random, 0, 20);
    const int top = Between(random, 0, 20);
    // right and bottom may fall left of or above left and top, so empty and inverted areas are
    // laid out too.
    const RECT area{left, top, left + Between(random, -10, 300), top + Between(random, -10, 300)};
    view = CreateIndexView(dc, area, &font, Between(random, 0, 3));
    LayoutIndex(view, ExactBlock(bytes));
    // ASSERT_NO_FATAL_FAILURE makes an ASSERT failing inside a helper end the test here instead of
    // letting the steps go on.
    ASSERT_NO_FATAL_FAILURE(ExpectConsistent(*view));
    for (int step = 0; step < 30; ++step) {
      ASSERT_NO_FATAL_FAILURE(Step(random));
      ASSERT_NO_FATAL_FAILURE(ExpectConsistent(*view));
    }
  }
}

}  // namespace
