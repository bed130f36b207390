/*
 * Reads, measures and builds entry lists, the packed form of the book's index. ReadEntry and
 * NextEntry walk a list entry by entry, and every reader here is bounded by the list's Size.
 * BuildIndexList takes the loaded index and hands it to BuildBookmarkGroup and JoinEntryLists.
 * These make a new block with the bookmark group in front, and the blocks passed in are released.
 */
#include "index/entry_list.h"

#include <cstdlib>
#include <cstring>

#include "app/app_state.h"

namespace {

// The entry's label starts this many bytes after the entry's Position.
constexpr std::size_t kEntryHeader = 4;  // Id, Style, Level
constexpr std::size_t kEndEntry = 5;     // the five zero bytes of the end entry
// The header's label: four text-code letters.
constexpr BYTE kBookmarkLabel[] = {'j', 'i', 'y', 'u'};

const BYTE* LabelOf(const EntryList& list, const IndexEntry& entry) {
  return list.Bytes + entry.Position + kEntryHeader;
}

// Writes the Id low byte first, then Style, Level, the label and its 0 byte, and returns the first
// byte after them.
BYTE* WriteEntry(BYTE* out, WORD id, BYTE style, BYTE level, const BYTE* label, std::size_t length) {
  *out++ = static_cast<BYTE>(id & 0xFF);
  *out++ = static_cast<BYTE>(id >> 8);
  *out++ = style;
  *out++ = level;
  std::memcpy(out, label, length);
  out[length] = 0;
  return out + length + 1;
}

// The first entry of the list with this Id, if any.
bool FindEntry(const EntryList& list, WORD id, IndexEntry* found) {
  if (list.Bytes == nullptr) return false;
  for (std::size_t at = 0; ReadEntry(list, at, found); at = NextEntry(*found))
    if (found->Id == id) return true;
  return false;
}

// The bookmarked Article numbers: up to BookmarkCount, ended early by a 0.
std::size_t BookmarksInList() {
  // No bookmark array counts as zero bookmarks, whatever BookmarkCount says.
  if (AppState.Bookmarks == nullptr) return 0;
  std::size_t n = 0;
  while (n < AppState.BookmarkCount && AppState.Bookmarks[n] != 0) ++n;
  return n;
}

// A bookmarked Article number with the Target bit, so Article 12 looks for Id 0x400C.
WORD ChildId(std::size_t bookmark) {
  return static_cast<WORD>(AppState.Bookmarks[bookmark] | kTargetBit);
}

}  // namespace

bool ReadEntry(const EntryList& list, std::size_t position, IndexEntry* entry) {
  // At least one label byte must follow the header, for the 0 at the least.
  if (list.Bytes == nullptr || position >= list.Size || list.Size - position <= kEntryHeader)
    return false;
  const BYTE* bytes = list.Bytes + position;
  if (bytes[2] == 0) return false;
  const std::size_t room = list.Size - position - kEntryHeader;
  // The search stops at Size, so a label with no 0 inside the list ends the walk instead of
  // reading on.
  const void* end = std::memchr(bytes + kEntryHeader, 0, room);
  if (end == nullptr) return false;
  entry->Position = position;
  entry->Id = static_cast<WORD>(bytes[0] | (bytes[1] << 8));
  entry->Style = bytes[2];
  entry->Level = bytes[3];
  entry->LabelLength = static_cast<std::size_t>(static_cast<const BYTE*>(end) - (bytes + kEntryHeader));
  return true;
}

std::size_t NextEntry(const IndexEntry& entry) {
  return entry.Position + kEntryHeader + entry.LabelLength + 1;
}

std::size_t EntriesSize(const EntryList& list) {
  IndexEntry entry{};
  std::size_t at = 0;
  while (ReadEntry(list, at, &entry)) at = NextEntry(entry);
  // Stops at the first entry ReadEntry refuses, so the count leaves out the end entry and any
  // bytes behind it.
  return at;
}

EntryList BuildIndexList(EntryList indexList) {
  if (AppState.Bookmarks == nullptr || AppState.BookmarkCount == 0) return indexList;
  const EntryList group = BuildBookmarkGroup(indexList);
  // Without a group the caller gets its own list back, still owned and unchanged.
  if (group.Bytes == nullptr) return indexList;
  return JoinEntryLists(group, indexList);
}

EntryList BuildBookmarkGroup(const EntryList& indexList) {
  if (AppState.Bookmarks == nullptr || AppState.BookmarkCount == 0) return {nullptr, 0};
  const std::size_t bookmarks = BookmarksInList();
  IndexEntry entry{};
  // The header entry takes 4 + 4 + 1 = 9 bytes. Each child adds 4 + its label + 1, so labels of 3
  // and 5 bytes make 27, and the end entry makes 32.
  std::size_t size = kEntryHeader + sizeof kBookmarkLabel + 1;
  for (std::size_t i = 0; i < bookmarks; ++i)
    if (FindEntry(indexList, ChildId(i), &entry)) size += kEntryHeader + entry.LabelLength + 1;

  auto* bytes = static_cast<BYTE*>(std::malloc(size + kEndEntry));
  if (bytes == nullptr) return {nullptr, 0};
  BYTE* out = WriteEntry(bytes, kBookmarkGroupId, kBookmarkGroupStyle, 1, kBookmarkLabel,
                         sizeof kBookmarkLabel);
  // This must skip exactly the bookmarks the measuring loop skipped, or the writes would not match
  // the measured size.
  for (std::size_t i = 0; i < bookmarks; ++i) {
    if (!FindEntry(indexList, ChildId(i), &entry)) continue;
    out = WriteEntry(out, ChildId(i), kBookmarkChildStyle, 2, LabelOf(indexList, entry),
                     entry.LabelLength);
  }
  std::memset(out, 0, kEndEntry);
  return {bytes, size + kEndEntry};
}

EntryList JoinEntryLists(EntryList group, EntryList index) {
  if (group.Bytes == nullptr) return index;
  if (index.Bytes == nullptr) return group;
  const std::size_t groupSize = EntriesSize(group);
  const std::size_t indexSize = EntriesSize(index);
  const std::size_t size = groupSize + indexSize + kEndEntry;
  auto* bytes = static_cast<BYTE*>(std::malloc(size));
  // On failure the index stays owned by the caller's result and only the group is freed.
  if (bytes == nullptr) {
    std::free(group.Bytes);
    return index;
  }
  std::memcpy(bytes, group.Bytes, groupSize);
  std::memcpy(bytes + groupSize, index.Bytes, indexSize);
  std::memset(bytes + groupSize + indexSize, 0, kEndEntry);
  std::free(group.Bytes);
  std::free(index.Bytes);
  return {bytes, size};
}
