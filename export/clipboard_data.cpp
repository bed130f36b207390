/*
 * Copies typed data out of the clipboard and puts prepared blocks onto it, taking ownership of
 * each block whether or not it gets there.
 */
#include "export/clipboard_data.h"

#include <algorithm>
#include <cstring>

#include "app/alloc_or_die.h"
#include "platform/clipboard.h"

namespace {
// Bytes before the data's terminator, never beyond the block.
std::size_t DataLength(UINT format, HANDLE data) {
  const std::size_t size = LocalSize(data);
  std::size_t n = 0;
  if (format == CF_UNICODETEXT) {
    // The count stops at the block's end even when there is no terminating zero, and an odd last
    // byte of text is not counted.
    const auto* chars = static_cast<const WCHAR*>(data);
    while (n < size / 2 && chars[n] != 0) ++n;
    return n * 2;
  }
  const auto* bytes = static_cast<const BYTE*>(data);
  while (n < size && bytes[n] != 0) ++n;
  return n;
}
}  // namespace

BYTE* ReadClipboard(UINT format, std::size_t& length) {
  length = 0;
  if (!OpenClipboard(nullptr)) return nullptr;
  const UINT wanted = format == 0 ? CF_UNICODETEXT : format;
  HANDLE data = GetClipboardData(wanted);
  if (data == nullptr) {
    CloseClipboard();
    return nullptr;
  }
  const std::size_t n = DataLength(wanted, data);
  auto* copy = static_cast<BYTE*>(AllocOrDie(n));
  // The data is copied before CloseClipboard, since the handle belongs to the clipboard and is not
  // to be used once the clipboard is closed.
  std::memcpy(copy, data, n);
  CloseClipboard();
  length = n;
  return copy;
}

void ReplaceClipboard(UINT format, HLOCAL block) {
  const FormatBlock only{format, block};
  ReplaceClipboardFormats(&only, 1);
}

void ReplaceClipboardFormats(const FormatBlock* blocks, std::size_t count) {
  const bool complete =
      std::all_of(blocks, blocks + count, [](const FormatBlock& b) { return b.block != nullptr; });
  if (!complete || !OpenClipboard(nullptr)) {
    for (std::size_t i = 0; i < count; ++i) LocalFree(blocks[i].block);
    return;
  }
  // EmptyClipboard drops every format held, so the new content consists only of these blocks.
  EmptyClipboard();
  for (std::size_t i = 0; i < count; ++i) SetClipboardData(blocks[i].format, blocks[i].block);
  CloseClipboard();
}
