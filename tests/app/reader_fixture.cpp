/*
 * Runs the reader's start-up inside the test process and drives it through its message queue.
 * SetUp installs the program's resources and resets AppState and the switches. Start or
 * StartFirstTime then writes a fresh settings file and calls InitInstance, and Pump dispatches
 * whatever is queued after each step. Stop and TearDown destroy the main window and then pump, so
 * a test can see whether a quit message was posted. LongestArticle starts the reader once per
 * Article to measure it, restores AppState afterwards and caches its answer in a function-local
 * static.
 */
#include "tests/app/reader_fixture.h"

#include <cstdio>
#include <filesystem>

#include "app/bars.h"
#include "app/startup.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "res/resources.h"
#include "settings/settings.h"

// Resources go in before ClearAppState and before any InitInstance; the three switches are set
// here each time so that one test's changes do not reach the next.
void ReaderTest::SetUp() {
  const std::span<const ResourceEntry> resources = ProgramResources();
  InstallResources(resources.data(), resources.size());
  ClearAppState();
  FullScreen = 0;
  IgnoreActivate = 0;
  AllowSipInHebrewSearch = 1;
}

void ReaderTest::TearDown() {
  // IsWindow skips a window a test already destroyed with Stop, which also leaves window_ null;
  // the pump afterwards takes the messages the destruction queued.
  if (IsWindow(window_)) DestroyWindow(window_);
  Pump();
}

void ReaderTest::Start(const std::string& productLines) {
  // Any line naming "FontName" counts, whatever its value; otherwise the stored font line is put
  // before the test's lines.
  const bool hasFont = productLines.find("\"FontName\"") != std::string::npos;
  StartFirstTime(hasFont ? productLines : kStoredFontLine + productLines);
}

void ReaderTest::StartFirstTime(const std::string& productLines) {
  // StartNewRun comes first so that the remove and the Store act on the new run's file; with empty
  // `productLines` the run starts with no settings file at all.
  folder_.StartNewRun();
  std::filesystem::remove(folder_.File());
  if (!productLines.empty()) folder_.Store(ProductFile(productLines));
  window_ = InitInstance(SW_SHOWNORMAL);
  // A failed ASSERT_NE only returns from this helper, so the calling test keeps running with a
  // null window_.
  ASSERT_NE(window_, nullptr);
  Pump();
}

bool ReaderTest::Stop() {
  // window_ is cleared so TearDown's IsWindow check skips it; the result is true only if WM_QUIT
  // was among the queued messages.
  DestroyWindow(window_);
  window_ = nullptr;
  return Pump();
}

bool Pump() {
  bool quit = false;
  MSG message;
  // Drains the queue until it is empty rather than stopping at WM_QUIT: the quit message is noted,
  // not dispatched, and any messages after it are still dispatched.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      quit = true;
      continue;
    }
    DispatchMessageW(&message);
  }
  return quit;
}

LRESULT ReaderTest::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
  return SendMessageW(window_, message, wParam, lParam);
}

void ReaderTest::ScrollTo(int line) const {
  while (View().TopLine > line) Key(VK_UP);
  while (View().TopLine < line) Key(VK_DOWN);
}

bool ReaderTest::Checked(WORD command) {
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_STATE;
  // Looks up the command by ID (FALSE means not by position) in the File drop-down, then in Go;
  // the first menu that has the item decides.
  for (DropDown which : {DropDown::File, DropDown::Go}) {
    if (GetMenuItemInfoW(BarMenu(which), command, FALSE, &item)) return (item.fState & MFS_CHECKED) != 0;
  }
  // Reached only when neither drop-down has the command; the failure is recorded and the test goes
  // on with false.
  ADD_FAILURE() << "no menu item " << command;
  return false;
}

std::string DwordLine(const std::string& name, DWORD value) {
  char hex[9];
  // %08x pads to eight lowercase hex digits and the ninth char holds the terminator: value 20
  // gives "00000014", so the line reads "FontSize"=dword:00000014 followed by a newline.
  std::snprintf(hex, sizeof hex, "%08x", value);
  return "\"" + name + "\"=dword:" + hex + "\n";
}

int LongestArticle() {
  // The lambda runs once, on the first call, and the static keeps its result for every later call
  // in the process.
  static const int longest = [] {
    // Copied so that the twelve starts below, each of which clears and rebuilds AppState, leave
    // the caller's state as it was.
    const AppStateRecord saved = AppState;  // the caller's switches
    int best = 1;
    int bestLines = 0;
    // Articles 1 to 12 are tried; a tie keeps the lower number because only a strictly larger
    // TotalLines replaces the best, and best stays 1 if no Article has more than zero lines.
    for (int article = 1; article <= 12; ++article) {
      // A fresh folder per Article, holding the font line so that no start is a first start, and
      // this Article as the Lesson.
      SettingsFolder folder;
      folder.Store(
          ProductFile(kStoredFontLine + DwordLine("Lesson", static_cast<DWORD>(article))));
      ClearAppState();
      HWND window = InitInstance(SW_SHOWNORMAL);
      if (AppState.View->TotalLines > bestLines) {
        bestLines = AppState.View->TotalLines;
        best = article;
      }
      DestroyWindow(window);
      // The pump clears this window's messages before the next start.
      Pump();
    }
    AppState = saved;
    return best;
  }();
  return longest;
}
