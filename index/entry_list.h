// The entry list: the book's index as the "Choose Section" dialog shows it,
// with the group of bookmarked Articles put in front.
//
// Each entry, directly after the previous one: Id (2 bytes, little-endian;
// 0x8000 Group, 0x4000 Target, low 14 bits the Number), Style (0x80
// Visible, 0x40 Expanded, low 5 bits the style key), Level, and the label in
// the text code, display order, up to and including a 0 byte. A list ends at
// the first entry whose Style is 0; a writer ends it with five zero bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

inline constexpr WORD kGroupBit = 0x8000;
inline constexpr WORD kTargetBit = 0x4000;
inline constexpr WORD kNumberMask = 0x3FFF;
inline constexpr BYTE kVisibleBit = 0x80;
inline constexpr BYTE kExpandedBit = 0x40;
inline constexpr BYTE kStyleKeyMask = 0x1F;

// The bookmark group's header: a visible, open Group at level 1.
inline constexpr WORD kBookmarkGroupId = 0x8877;
inline constexpr BYTE kBookmarkGroupStyle = 0xC1;
inline constexpr BYTE kBookmarkChildStyle = 0x81;

// An entry list in a malloc'd block. Size counts the bytes that may be
// read: no walk over the list reads past them, whatever they hold (a
// damaged list may lack its end entry or have a label running off the end).
struct EntryList {
  BYTE* Bytes;  // none: no list
  std::size_t Size;
};

// One entry as read from a list; its label lies at Position + 4.
struct IndexEntry {
  std::size_t Position;
  WORD Id;
  BYTE Style;
  BYTE Level;
  std::size_t LabelLength;  // without the 0 byte
};

// The entry at `position`: false at the end of the list, that is at an
// entry whose Style is 0 or that does not lie wholly (label and its 0 byte
// included) within the list's Size.
bool ReadEntry(const EntryList& list, std::size_t position, IndexEntry* entry);
// Where the entry after `entry` begins.
std::size_t NextEntry(const IndexEntry& entry);
// The bytes of the entries before the end of the list.
std::size_t EntriesSize(const EntryList& list);

// The list to show: the bookmark group of AppState.Bookmarks joined in front
// of `indexList`, or `indexList` itself when there are no bookmarks or the
// group cannot be made. Takes ownership of `indexList` (may be none).
EntryList BuildIndexList(EntryList indexList);

// The group of bookmarked Articles: the header, then one child for each
// bookmark (in the list's order, up to BookmarkCount or the first 0) whose
// Article has a Target entry in `indexList`, with a copy of that entry's
// label; five zero bytes end it. None without bookmarks or memory.
EntryList BuildBookmarkGroup(const EntryList& indexList);

// The entries of `group`, then those of `index`, then five zero bytes, in a
// new list; both inputs are released. When either is none, the other is the
// result; without memory the group is released and `index` returned.
EntryList JoinEntryLists(EntryList group, EntryList index);
