/*
 * Keeps the bookmarked article numbers in AppState.Bookmarks, a malloc'd array of BookmarkCount
 * entries followed by a 0, and loads and saves it as one stored binary value. storedList remembers
 * what the stored value holds, so SaveBookmarks writes only when the list has changed since it was
 * last read or saved. ForgetStoredBookmarks clears that memory, so the next save always writes.
 */
#include "settings/bookmarks.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "app/alloc_or_die.h"
#include "app/app_state.h"
#include "platform/msgbox.h"
#include "settings/registry_helpers.h"

// The stored entries are the in-memory array's bytes: little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {
constexpr LPCWSTR kValueName = u"Bookmarks";
// AddBookmark refuses to go past this, and LoadBookmarks cuts a longer stored list down to it, so
// the count never wraps.
constexpr std::uint16_t kMostEntries = 0xFFFF;  // BookmarkCount is 16-bit

std::uint16_t* BookmarksEnd() { return AppState.Bookmarks + AppState.BookmarkCount; }

std::vector<std::uint16_t> CurrentList() {
  if (AppState.Bookmarks == nullptr) return {};
  return {AppState.Bookmarks, BookmarksEnd()};
}

// The list as read (empty when there was none) or last saved; nothing when
// that is not known.
std::optional<std::vector<std::uint16_t>> storedList;
}  // namespace

int IsBookmarked() {
  if (AppState.Bookmarks == nullptr) return 0;
  return std::find(AppState.Bookmarks, BookmarksEnd(), AppState.Lesson) != BookmarksEnd() ? 1 : 0;
}

void AddBookmark() {
  // Article 0 would end the list early; it is never current once start-up
  // has settled.
  if (AppState.Lesson == 0 || IsBookmarked() || AppState.BookmarkCount == kMostEntries) return;
  const std::size_t count = AppState.BookmarkCount;
  // The two extra slots are the new entry and the 0 terminator.
  auto* longer = static_cast<std::uint16_t*>(std::malloc((count + 2) * sizeof(std::uint16_t)));
  // If allocation fails, the old list stays untouched.
  if (longer == nullptr) return;
  if (AppState.Bookmarks != nullptr) std::copy_n(AppState.Bookmarks, count, longer);
  std::free(AppState.Bookmarks);
  longer[count] = AppState.Lesson;
  longer[count + 1] = 0;
  AppState.Bookmarks = longer;
  AppState.BookmarkCount = static_cast<std::uint16_t>(count + 1);
}

void RemoveBookmark() {
  if (AppState.Bookmarks == nullptr) return;
  // Kept entries move forward in order, and the 0 lands in the first slot freed. For example,
  // [5,9,5,0] with lesson 5 becomes [9,0] with a count of 1.
  std::uint16_t* end = std::remove(AppState.Bookmarks, BookmarksEnd(), AppState.Lesson);
  *end = 0;
  AppState.BookmarkCount = static_cast<std::uint16_t>(end - AppState.Bookmarks);
}

void ToggleBookmark(int isBookmarked) {
  if (!isBookmarked) {
    AddBookmark();
    return;
  }
  // Bit 0 of BookmarkNoAsk skips the question. Cancel sets that bit and still removes the
  // bookmark; No keeps it.
  if ((AppState.BookmarkNoAsk & 1) == 0) {
    const int answer =
        MessageBoxW(AppState.MainWindow, u"Remove Bookmark?\n\nCancel - Don't ask again",
                    u"Bookmark", MB_YESNOCANCEL);
    if (answer == IDCANCEL) AppState.BookmarkNoAsk |= 1;
    if (answer != IDYES && answer != IDCANCEL) return;
  }
  RemoveBookmark();
}

void LoadBookmarks() {
  FreeBookmarks();
  // An empty list counts as known, so when nothing is stored, a later save writes only if
  // bookmarks were added.
  storedList.emplace();
  DWORD size = 0;
  BYTE* stored = ReadBlob(kValueName, &size);
  if (stored == nullptr) return;
  // A trailing odd byte is ignored.
  const std::size_t entries = std::min<std::size_t>(size / sizeof(std::uint16_t), kMostEntries);
  auto* list = static_cast<std::uint16_t*>(AllocOrDie((entries + 1) * sizeof(std::uint16_t)));
  std::size_t count = 0;
  for (std::size_t i = 0; i < entries; ++i) {
    std::memcpy(&list[count], stored + i * sizeof(std::uint16_t), sizeof(std::uint16_t));
    // Zero entries are dropped, so stored [3,0,7] loads as [3,7,0] with a count of 2.
    if (list[count] != 0) ++count;
  }
  list[count] = 0;
  std::free(stored);
  AppState.Bookmarks = list;
  AppState.BookmarkCount = static_cast<std::uint16_t>(count);
  storedList = CurrentList();
}

void SaveBookmarks() {
  static const std::uint16_t kEmptyList[1] = {0};
  std::vector<std::uint16_t> list = CurrentList();
  // An unknown (reset) storedList never equals a vector, so the save then always writes.
  if (storedList == list) return;
  const int written =
      AppState.Bookmarks == nullptr
          ? WriteBlob(kValueName, kEmptyList, sizeof kEmptyList)
          : WriteBlob(kValueName, AppState.Bookmarks,
                      (AppState.BookmarkCount + 1u) * sizeof(std::uint16_t));
  // A failed write leaves storedList as it was, so the next save tries again.
  if (written == 1) storedList = std::move(list);
}

void ForgetStoredBookmarks() { storedList.reset(); }

void FreeBookmarks() {
  std::free(AppState.Bookmarks);
  AppState.Bookmarks = nullptr;
  AppState.BookmarkCount = 0;
}
