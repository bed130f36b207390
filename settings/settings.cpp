#include "settings/settings.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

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

// An option beyond the handheld's is written when it is on, or when the
// file holds it on (to turn it off there); a reader who never used it finds
// the file as before.
void WriteOption(LPCWSTR name, std::int32_t value) {
  if (value != 0 || ReadDword(name, 0) != 0) WriteDword(name, value != 0 ? 1 : 0);
}

// 0 stays "no size chosen"; any other size is held to the chooser's range.
std::int32_t FontSizeInRange(DWORD stored) {
  const auto size = static_cast<std::int32_t>(stored);
  return size == 0 ? 0 : std::clamp(size, kSmallestFontSize, kLargestFontSize);
}

// The reading position, with the Flags between its two values as the
// handheld stored them.
void WritePositionAndFlags() {
  if (AppState.View != nullptr) WriteDword(u"LastPosition", AppState.View->TopLine);
  WriteDword(u"Flags", AppState.Flags);
  if (AppState.Lesson != 0) WriteDword(u"Lesson", AppState.Lesson);
}

// Every value, in one transaction: the file gets all of them or none.
void SaveSettings() {
  RegBeginTransaction();
  if (AppState.SearchString[0] != 0) WriteByteString(u"SearchString", AppState.SearchString);
  if (AppState.Font.FontName[0] != 0) WriteWideString(u"FontName", AppState.Font.FontName);
  if (AppState.Font.FontSize != 0) WriteDword(u"FontSize", static_cast<DWORD>(AppState.Font.FontSize));
  if (AppState.Font.FontAsciiBase != 0) {
    WriteDword(u"FontAsciiBase", static_cast<DWORD>(AppState.Font.FontAsciiBase));
  }
  WritePositionAndFlags();
  WriteOption(u"HidePoints", AppState.HidePoints);
  WriteOption(u"NightColours", AppState.NightColours);
  SaveBookmarks();
  RegCommitTransaction();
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
  AppState.Font.FontSize = FontSizeInRange(ReadDword(u"FontSize", 0));
  AppState.Font.FontAsciiBase =
      static_cast<std::int32_t>(ReadDword(u"FontAsciiBase", kDefaultFontAsciiBase));
  AppState.LastPosition = LOWORD(ReadDword(u"LastPosition", 0));
  AppState.Flags = ReadDword(u"Flags", kDefaultFlags);
  AppState.Lesson = LOWORD(ReadDword(u"Lesson", 0));
  AppState.HidePoints = ReadDword(u"HidePoints", 0) != 0 ? 1 : 0;
  AppState.NightColours = ReadDword(u"NightColours", 0) != 0 ? 1 : 0;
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
  RegCommitTransaction();  // writes nothing when nothing changed
}
