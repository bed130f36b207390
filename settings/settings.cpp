#include "settings/settings.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "app/alloc_or_die.h"
#include "app/app_state.h"
#include "platform/gdi.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/window.h"
#include "settings/bookmarks.h"
#include "settings/registry_helpers.h"
#include "text/view.h"

namespace {

constexpr DWORD kPathCapacity = 260;

// The sizes the font chooser offers run from 10 to 72.
constexpr std::int32_t kSmallestFontSize = 10;
constexpr std::int32_t kLargestFontSize = 72;

// Each number as the run read it (its default when it was missing) or last
// wrote it. A number the run has not changed is not written: the file keeps
// whatever another reader stored meanwhile.
std::map<std::u16string, DWORD> numbersKnown;

// Where the reader was at the last look of the idle save.
struct Position {
  std::uint16_t lesson;
  int topLine;
  bool operator==(const Position&) const = default;
};
std::optional<Position> positionLastSeen;

void WriteProgramPath() {
  WCHAR path[kPathCapacity];
  if (GetModuleFileNameW(AppState.Instance, path, kPathCapacity) > 0) {
    WriteWideString(u"Program Path", path);
  }
}

void ReadFontName() {
  LPWSTR name = ReadWideString(u"FontName");
  if (name != nullptr && name[0] != 0) SetFontName(AppState.Font, name);
  std::free(name);
}

DWORD ReadKnownNumber(LPCWSTR name, DWORD defaultValue) {
  return numbersKnown[name] = ReadDword(name, defaultValue);
}

void WriteChangedNumber(LPCWSTR name, DWORD value) {
  const auto known = numbersKnown.find(name);
  if (known != numbersKnown.end() && known->second == value) return;
  if (WriteDword(name, value) == 1) numbersKnown[name] = value;
}

// Ends a save's transaction. When it failed, nothing the run wrote is
// known to be stored: the next save writes every value that differs from
// what the file held.
void CommitSave() {
  if (RegCommitTransaction() == ERROR_SUCCESS) return;
  numbersKnown.clear();
  ForgetStoredBookmarks();
}

// 0 stays "no size chosen"; any other size is held to the chooser's range.
std::int32_t FontSizeInRange(DWORD stored) {
  const auto size = static_cast<std::int32_t>(stored);
  return size == 0 ? 0 : std::clamp(size, kSmallestFontSize, kLargestFontSize);
}

// The reading position, with the Flags between its two values as the
// handheld stored them.
void WritePositionAndFlags() {
  if (AppState.View != nullptr) WriteChangedNumber(u"LastPosition", AppState.View->TopLine);
  WriteChangedNumber(u"Flags", AppState.Flags);
  if (AppState.Lesson != 0) WriteChangedNumber(u"Lesson", AppState.Lesson);
}

// Every value, in one transaction: the file gets all of them or none.
void SaveSettings() {
  RegBeginTransaction();
  if (AppState.SearchString[0] != 0) WriteByteString(u"SearchString", AppState.SearchString);
  if (AppState.Font.FontName[0] != 0) WriteWideString(u"FontName", AppState.Font.FontName);
  if (AppState.Font.FontSize != 0) {
    WriteChangedNumber(u"FontSize", static_cast<DWORD>(AppState.Font.FontSize));
  }
  if (AppState.Font.FontAsciiBase != 0) {
    WriteChangedNumber(u"FontAsciiBase", static_cast<DWORD>(AppState.Font.FontAsciiBase));
  }
  WritePositionAndFlags();
  WriteChangedNumber(u"HidePoints", AppState.HidePoints != 0 ? 1 : 0);
  WriteChangedNumber(u"NightColours", AppState.NightColours != 0 ? 1 : 0);
  SaveBookmarks();
  CommitSave();
}

HBITMAP LoadProgramBitmap(WORD id) { return LoadBitmapW(AppState.Instance, MAKEINTRESOURCEW(id)); }

void ReleaseBitmap(HBITMAP& bitmap) {
  if (bitmap != nullptr) DeleteObject(bitmap);
  bitmap = nullptr;
}

}  // namespace

void LoadSettings() {
  WriteProgramPath();
  ReadFontName();
  ReadSearchString();
  numbersKnown.clear();
  AppState.Font.FontSize = FontSizeInRange(ReadKnownNumber(u"FontSize", 0));
  AppState.Font.FontAsciiBase =
      static_cast<std::int32_t>(ReadKnownNumber(u"FontAsciiBase", kDefaultFontAsciiBase));
  AppState.LastPosition = LOWORD(ReadKnownNumber(u"LastPosition", 0));
  AppState.Flags = ReadKnownNumber(u"Flags", kDefaultFlags);
  AppState.Lesson = LOWORD(ReadKnownNumber(u"Lesson", 0));
  AppState.HidePoints = ReadKnownNumber(u"HidePoints", 0) != 0 ? 1 : 0;
  AppState.NightColours = ReadKnownNumber(u"NightColours", 0) != 0 ? 1 : 0;
  AppState.PlusBitmap = LoadProgramBitmap(201);
  AppState.MinusBitmap = LoadProgramBitmap(202);
  AppState.DocumentBitmap = LoadProgramBitmap(203);
  AppState.Bookmarks = nullptr;
  LoadBookmarks();
}

void SaveSettingsAndQuit() {
  // Once saved, the view and the list are gone: memory running out or the
  // display going later must not store an empty list over the real one.
  SetOutOfMemorySave(nullptr);
  SetAbruptEndHandler(nullptr);
  ReleaseBitmap(AppState.PlusBitmap);
  ReleaseBitmap(AppState.MinusBitmap);
  ReleaseBitmap(AppState.DocumentBitmap);
  SaveSettings();
  FreeView(AppState.View, FreeRecord::Release);
  AppState.View = nullptr;
  FreeBookmarks();
  PostQuitMessage(0);
}

void SaveSettingsAtAbruptEnd() { SaveSettings(); }

void SavePositionWhenIdle() {
  if (AppState.View == nullptr) return;
  const Position now{AppState.Lesson, AppState.View->TopLine};
  const bool still = positionLastSeen == now;
  positionLastSeen = now;
  if (!still) return;
  RegBeginTransaction();
  WritePositionAndFlags();
  CommitSave();  // writes nothing when nothing changed
}
