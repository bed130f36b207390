// The module's resources: a table installed by the program or a test.
#include "platform/resources.h"

#include <cstdint>
#include <string_view>

#include "platform/qt/resources_internal.h"

namespace {
// Lookups read this table and its count, which start empty until InstallResources sets them;
// handles returned by the lookups point into the table.
const ResourceEntry* installedTable = nullptr;
std::size_t installedCount = 0;

// For an integer resource name (checked with IS_INTRESOURCE), the id is carried in the pointer's
// low 16 bits.
WORD NumericId(LPCWSTR name) {
  return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name) & 0xFFFF);
}

const ResourceEntry* Entry(HRSRC resource) {
  return reinterpret_cast<const ResourceEntry*>(resource);
}

// A handle is the entry's own address; Entry turns it back.
HRSRC Handle(const ResourceEntry* entry) {
  return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(entry));
}

// How well an entry suits the interface language: its own language best,
// then neutral or English (the language every resource has), then any.
int Suitability(const ResourceEntry& entry, LANGID wanted) {
  if (entry.language == wanted) return 2;
  return entry.language == LANG_NEUTRAL || entry.language == LANG_ENGLISH_US ? 1 : 0;
}
}  // namespace

void InstallResources(const ResourceEntry* table, std::size_t count) {
  installedTable = table;
  // A null table forces the count to zero, so lookups never read through a null pointer.
  installedCount = table == nullptr ? 0 : count;
}

HRSRC FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type) {
  if (!IS_INTRESOURCE(name) || !IS_INTRESOURCE(type)) return nullptr;
  const WORD id = NumericId(name);
  const WORD typeId = NumericId(type);
  const LANGID wanted = GetUserDefaultUILanguage();
  const ResourceEntry* best = nullptr;
  for (std::size_t i = 0; i < installedCount; ++i) {
    const ResourceEntry& entry = installedTable[i];
    if (entry.type != typeId || entry.id != id) continue;
    // Only a strictly higher score replaces the current best, so the first entry among equal
    // scores wins.
    if (best == nullptr || Suitability(entry, wanted) > Suitability(*best, wanted)) best = &entry;
  }
  return best != nullptr ? Handle(best) : nullptr;
}

// Unlike FindResourceW, this takes type before name, and it matches the language exactly, with no
// fallback.
HRSRC FindResourceExW(HMODULE, LPCWSTR type, LPCWSTR name, LANGID language) {
  if (!IS_INTRESOURCE(name) || !IS_INTRESOURCE(type)) return nullptr;
  for (std::size_t i = 0; i < installedCount; ++i) {
    const ResourceEntry& entry = installedTable[i];
    if (entry.type == NumericId(type) && entry.id == NumericId(name) && entry.language == language)
      return Handle(&entry);
  }
  return nullptr;
}

LPCWSTR LoadMessageText(LPCWSTR english) {
  if (english == nullptr) return nullptr;
  // When no table exists for the UI language, the handle is null, LoadResource gives null and
  // SizeofResource gives 0, so the loop never runs and `english` comes back.
  HRSRC table = FindResourceExW(nullptr, RT_MESSAGETABLE, MAKEINTRESOURCEW(kMessageTextsId),
                                GetUserDefaultUILanguage());
  const auto* texts = static_cast<const MESSAGETEXT*>(LoadResource(nullptr, table));
  const std::size_t count = SizeofResource(nullptr, table) / sizeof(MESSAGETEXT);
  const std::u16string_view wanted(english);
  // Texts compare by content, and the first matching entry wins.
  for (std::size_t i = 0; texts != nullptr && i < count; ++i)
    if (texts[i].english != nullptr && texts[i].text != nullptr && wanted == texts[i].english)
      return texts[i].text;
  return english;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
  return resource == nullptr ? 0 : Entry(resource)->size;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  return resource == nullptr ? nullptr : Entry(resource)->data;
}

// Maps a loaded data pointer back to its entry's size, or 0 when no installed entry holds that
// pointer.
std::size_t ResourceSizeAt(const void* data) {
  for (std::size_t i = 0; i < installedCount; ++i)
    if (installedTable[i].data == data) return installedTable[i].size;
  return 0;
}
