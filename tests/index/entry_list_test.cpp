// The entry list: the bookmark group put in front of the index, and reading
// lists that are damaged.
#include "index/entry_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "tests/index/index_fixture.h"

namespace {

using fixture::ListBuilder;

// One entry as a line: Id in hex, Style in hex, Level, label in reading order.
std::string Describe(const EntryList& list) {
  std::string lines;
  IndexEntry entry{};
  char head[32];
  for (std::size_t at = 0; ReadEntry(list, at, &entry); at = NextEntry(entry)) {
    std::snprintf(head, sizeof head, "%04X %02X %d ", entry.Id, entry.Style, entry.Level);
    lines += head + fixture::Reading(fixture::StoredLabel(list, entry)) + "\n";
  }
  return lines;
}

ListBuilder ThreeArticles() {
  return ListBuilder()
      .Entry(0x4001, 0x81, 1, "one x")
      .Entry(0x4002, 0x81, 1, "two")
      .Entry(0x4003, 0x81, 1, "three y");
}

// The header's label is stored as "jiyu" (display order).
constexpr char kHeaderLine[] = "8877 C1 1 uyij\n";
constexpr char kIndexLines[] =
    "4001 81 1 one x\n"
    "4002 81 1 two\n"
    "4003 81 1 three y\n";

struct BookmarkCase {
  const char* name;
  std::vector<std::uint16_t> bookmarks;  // then a 0 entry; empty: no list
  bool withIndex;
  std::string expected;
};
void PrintTo(const BookmarkCase& c, std::ostream* os) { *os << c.name; }

class WithBookmarks : public testing::Test {
 protected:
  void TearDown() override {
    AppState.Bookmarks = nullptr;
    AppState.BookmarkCount = 0;
  }
};

class BookmarkGroup : public WithBookmarks, public testing::WithParamInterface<BookmarkCase> {};

TEST_P(BookmarkGroup, ComesFirstWithOneChildPerFoundBookmark) {
  const BookmarkCase& c = GetParam();
  std::vector<std::uint16_t> stored = c.bookmarks;
  stored.push_back(0);
  AppState.Bookmarks = c.bookmarks.empty() ? nullptr : stored.data();
  AppState.BookmarkCount = static_cast<std::uint16_t>(c.bookmarks.size());
  const EntryList index = c.withIndex ? ThreeArticles().Take() : EntryList{nullptr, 0};
  const EntryList list = BuildIndexList(index);
  EXPECT_EQ(Describe(list), c.expected);
  if (c.bookmarks.empty()) {
    EXPECT_EQ(list.Bytes, index.Bytes) << "the index itself";
  }
  if (list.Bytes != nullptr) {
    // The joined list ends with the five zero bytes of an end entry.
    ASSERT_GE(list.Size, EntriesSize(list) + 5);
    for (std::size_t i = EntriesSize(list); i < list.Size; ++i) EXPECT_EQ(list.Bytes[i], 0);
  }
  std::free(list.Bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BookmarkGroup,
    testing::Values(
        BookmarkCase{"NoBookmarks", {}, true, kIndexLines},
        BookmarkCase{"ThreeThenOne", {3, 1}, true,
                     std::string(kHeaderLine) + std::string("4003 81 2 three y\n4001 81 2 one x\n") + kIndexLines},
        BookmarkCase{"MissingArticle", {9}, true, std::string(kHeaderLine) + kIndexLines},
        BookmarkCase{"Duplicate", {2, 2}, true,
                     std::string(kHeaderLine) + std::string("4002 81 2 two\n4002 81 2 two\n") + kIndexLines},
        BookmarkCase{"NoIndexResource", {1}, false, kHeaderLine}),
    [](const testing::TestParamInfo<BookmarkCase>& info) { return info.param.name; });

TEST_F(WithBookmarks, GroupStopsAtTheFirstZeroBookmark) {
  std::vector<std::uint16_t> stored = {2, 0, 3, 0};
  AppState.Bookmarks = stored.data();
  AppState.BookmarkCount = 3;
  const EntryList list = BuildIndexList(ThreeArticles().Take());
  EXPECT_EQ(Describe(list), std::string(kHeaderLine) + std::string("4002 81 2 two\n") + kIndexLines);
  std::free(list.Bytes);
}

// Damaged lists: every read stays inside Size (the sanitizer build checks
// the exact-size blocks).
struct DamagedCase {
  const char* name;
  std::vector<BYTE> bytes;
  std::size_t entries;
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedList : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedList, EndsAtTheFirstIncompleteEntry) {
  const DamagedCase& c = GetParam();
  // Exactly as long as the data, so that a read past its end is caught.
  auto* bytes = new BYTE[c.bytes.size()];
  std::copy(c.bytes.begin(), c.bytes.end(), bytes);
  const EntryList list{bytes, c.bytes.size()};
  IndexEntry entry{};
  std::size_t entries = 0;
  for (std::size_t at = 0; ReadEntry(list, at, &entry); at = NextEntry(entry)) ++entries;
  EXPECT_EQ(entries, c.entries);
  EXPECT_EQ(EntriesSize(list) <= list.Size, true);
  delete[] bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedList,
    testing::Values(DamagedCase{"Empty", {}, 0},
                    DamagedCase{"NoEndEntry", {1, 0x40, 0x81, 1, 'a', 0}, 1},
                    DamagedCase{"LabelRunsOffTheEnd", {1, 0x40, 0x81, 1, 'a', 0, 2, 0x40, 0x81, 1, 'b'}, 1},
                    DamagedCase{"HeaderCutShort", {1, 0x40, 0x81, 1, 'a', 0, 2, 0x40, 0x81}, 1},
                    DamagedCase{"StyleZeroEnds", {1, 0x40, 0x81, 1, 0, 2, 0x40, 0, 1, 'b', 0}, 1}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

}  // namespace
