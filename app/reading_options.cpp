#include "app/reading_options.h"

#include <algorithm>
#include <iterator>

#include "app/app_state.h"
#include "app/bars.h"
#include "app/main_window.h"
#include "dialogs/font_choice.h"
#include "platform/colour_scheme.h"
#include "platform/window.h"
#include "text/view.h"

namespace {

// The size the view uses when none is stored.
constexpr std::int32_t kDefaultReadingSize = 16;

// Shows `option` in the File menu's mark `id`; Toggle turns it over first.
void UpdateOptionCheck(CheckMode mode, UINT id, std::int32_t& option) {
  if (mode == CheckMode::Toggle) option = option != 0 ? 0 : 1;
  SetMenuCheck(BarMenu(DropDown::File), CheckMode::Set, id, option);
}

void TakeReadingSize(std::int32_t size) {
  const std::int32_t shown = AppState.Font.FontSize != 0 ? AppState.Font.FontSize : kDefaultReadingSize;
  if (size == shown) return;
  AppState.Font.FontSize = size;
  RefontViewKeepingTop(AppState.View, &AppState.Font);
  UpdateScrollBar(AppState.MainWindow);
}

}  // namespace

void UpdateHidePoints(CheckMode mode) {
  UpdateOptionCheck(mode, kCmdHidePoints, AppState.HidePoints);
  if (mode == CheckMode::Set || AppState.View == nullptr) return;
  // The widths of marked letters change with what is drawn.
  RefontViewKeepingTop(AppState.View, &AppState.Font);
  UpdateScrollBar(AppState.MainWindow);
}

void UpdateNightColours(CheckMode mode) {
  UpdateOptionCheck(mode, kCmdNightColours, AppState.NightColours);
  // The bars, menus, scroll bar, dialogs and boxes follow the page.
  SetColourScheme(AppState.NightColours != 0 ? ColourScheme::Night : ColourScheme::Day);
  if (mode == CheckMode::Toggle && AppState.MainWindow != nullptr)
    InvalidateRect(AppState.MainWindow, nullptr, TRUE);
}

std::int32_t SteppedFontSize(std::int32_t size, ZoomStep step) {
  if (size == 0) size = kDefaultReadingSize;
  const auto* first = std::begin(kFontSizes);
  const auto* last = std::end(kFontSizes);
  if (step == ZoomStep::Larger) {
    const auto* larger = std::upper_bound(first, last, size);
    return larger != last ? *larger : size;
  }
  const auto* notSmaller = std::lower_bound(first, last, size);
  return notSmaller != first ? *(notSmaller - 1) : size;
}

void ZoomReadingFont(ZoomStep step) { TakeReadingSize(SteppedFontSize(AppState.Font.FontSize, step)); }

void ResetReadingFontSize() { TakeReadingSize(kDefaultReadingSize); }
