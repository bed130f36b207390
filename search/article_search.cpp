#include "search/article_search.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/alloc_or_die.h"
#include "app/app_state.h"
#include "search/matcher.h"
#include "text/layout.h"
#include "text/view.h"

namespace {

constexpr std::ptrdiff_t kLastOffset = 0xFFFF;
constexpr int kRecordHeader = 2;  // Attr and Indent

// The zero byte that ends the text of the record at `record` (Attr not 0).
const BYTE* RecordEnd(const BYTE* record) {
  const BYTE* text = record + kRecordHeader;
  return text + std::strlen(reinterpret_cast<const char*>(text));
}

// One span per record up to the end record, or up to the first record
// that reaches past offset 0xFFFF.
RecordSpan* BuildSpans(const BYTE* text) {
  RecordSpan* first = nullptr;
  RecordSpan** link = &first;
  for (const BYTE* record = text; *record != 0;) {
    const BYTE* end = RecordEnd(record);
    if (end - text > kLastOffset) break;
    auto* span = static_cast<RecordSpan*>(AllocOrDie(sizeof(RecordSpan)));
    *span = RecordSpan{nullptr, record, end};
    *link = span;
    link = &span->Next;
    record = end + 1;
  }
  return first;
}

void FreeSpans(RecordSpan* span) {
  while (span != nullptr) {
    RecordSpan* next = span->Next;
    std::free(span);
    span = next;
  }
}

// The hit in one record, scanned from `limit` when it lies in the record's
// text, else from the text's last byte.
const BYTE* SearchSpan(const RecordSpan& span, const BYTE* text, std::ptrdiff_t limit, int* length) {
  const BYTE* begin = span.Start + kRecordHeader;
  const std::ptrdiff_t last = span.End - 1 - text;
  const std::ptrdiff_t from = limit >= begin - text ? std::min(limit, last) : last;
  return MatchBackward(begin, AppState.SearchString, text + from, length);
}

// The first entry of the line table at or below display line TopLine, or
// the end entry.
const LineEntry* TopEntry(const TextView& view) {
  int displayLine = 0;
  const LineEntry* line = view.Lines;
  for (; line->Attr != 0; ++line) {
    if (displayLine >= view.TopLine) break;
    displayLine += DisplayLines(*line);
  }
  return line;
}

// The byte that follows a record's text, when `offset` is that text's first
// byte; none otherwise.
const BYTE* EndOfRecordStartingAt(const BYTE* text, std::ptrdiff_t offset) {
  for (const BYTE* record = text; *record != 0;) {
    const BYTE* end = RecordEnd(record);
    if (record + kRecordHeader - text == offset) return end + 1;
    if (end - text >= offset) return nullptr;
    record = end + 1;
  }
  return nullptr;
}

// Just after the hit shown, in reading order.
std::uint16_t AfterHit(const TextView& view, const LineEntry& top) {
  if (view.HitStart == top.Offset) {
    // The next line's first character; the top line ending the Article
    // leaves nothing after the hit in it.
    if (top.Attr == 0 || (&top)[1].Attr == 0) return kLastOffset;
    const LineEntry& next = (&top)[1];
    return static_cast<std::uint16_t>(next.Offset + next.Count);
  }
  // A hit that begins its record's text is followed by the next record.
  if (const BYTE* next = EndOfRecordStartingAt(view.Text, view.HitStart); next != nullptr)
    return static_cast<std::uint16_t>(std::min(next - view.Text, kLastOffset));
  return static_cast<std::uint16_t>(view.HitStart - 1);
}

}  // namespace

std::uint16_t SearchArticle(const BYTE* text, std::uint16_t start, int* length) {
  RecordSpan* spans = BuildSpans(text);
  const BYTE* hit = nullptr;
  for (const RecordSpan* span = spans; span != nullptr && hit == nullptr; span = span->Next) {
    if (start > span->End - text) continue;  // wholly before the resume position
    hit = SearchSpan(*span, text, start, length);
  }
  FreeSpans(spans);
  return hit != nullptr ? static_cast<std::uint16_t>(hit - text) : 0;
}

std::uint16_t SearchStartOffset() {
  const TextView* view = AppState.View;
  if (view == nullptr || view->Lines == nullptr) return kLastOffset;
  const LineEntry& top = *TopEntry(*view);
  const auto topStart = static_cast<std::uint16_t>(top.Offset + top.Count - 1);
  if (view->HitStart == 0 && view->HitEnd == 0) return topStart;
  const bool hitEndsOnTop = view->HitEnd >= top.Offset && view->HitEnd <= top.Offset + top.Count;
  if (!hitEndsOnTop && view->TopLine < view->MaxTopLine) return topStart;
  if (view->Text == nullptr) return kLastOffset;
  return AfterHit(*view, top);
}
