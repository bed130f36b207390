// The control machinery of dialogs: making controls from a template, their
// ids, fonts and tab stops.
#include "platform/qt/controls.h"

#include <QFontInfo>
#include <QKeyEvent>
#include <QString>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <utility>

#include "platform/dialog.h"
#include "platform/qt/accessibility.h"
#include "platform/static.h"
#include "platform/qt/gdi_font.h"
#include "platform/qt/host_widget.h"

namespace {
struct ControlKind {
  const char16_t* className;
  HWND (*create)(const ControlSetup& setup);
};

// Only these classes are made; CreateDialogControls skips template entries of any other class.
const ControlKind kKinds[] = {
    {u"STATIC", CreateStaticControl},
    {u"EDIT", CreateEditControl},
    {u"LISTBOX", CreateListBoxControl},
    {u"BUTTON", CreateButtonControl},
};

// Matching ignores case, so "button" finds BUTTON.
const ControlKind* FindKind(const std::u16string& className) {
  const QString name = QString::fromStdU16String(className);
  for (const ControlKind& kind : kKinds)
    if (name.compare(QString::fromUtf16(kind.className), Qt::CaseInsensitive) == 0) return &kind;
  return nullptr;
}

// Dialog units become pixels: x and width in quarters of the horizontal base unit, y and height in
// eighths of the vertical one. For 50 units, base 7 and 4 parts, 87.5 rounds to 88.
int ToPixels(int units, int baseUnit, int parts) {
  return static_cast<int>(std::lround(static_cast<double>(units) * baseUnit / parts));
}

bool IsTabStop(HWND window) {
  const Window* record = LookUpWindow(window);
  // A stop needs WS_TABSTOP, a live widget, and must be enabled and not explicitly hidden.
  return record != nullptr && (record->style & WS_TABSTOP) && record->widget &&
         record->widget->isEnabled() && !record->widget->isHidden();
}

std::vector<HWND> TabStops(HWND dialog) {
  // ChildWindows order is the tab order.
  std::vector<HWND> stops = ChildWindows(dialog);
  std::erase_if(stops, [](HWND window) { return !IsTabStop(window); });
  return stops;
}

// The dialog's font as a handle, as WM_GETFONT gives it: one font object
// for each dialog font, kept for the process's life like the system's own
// fonts (a program may not delete it).
HFONT DialogFontHandle(const QFont& font) {
  // Never destroyed: the fonts stay reachable to the very end.
  static auto& made = *new std::map<std::pair<QString, int>, HFONT>;
  const QFontInfo resolved(font);
  // Fonts are keyed by the family and pixel size Qt actually resolved, so requests that resolve
  // alike share one handle.
  const std::pair<QString, int> key{resolved.family(), resolved.pixelSize()};
  if (const auto found = made.find(key); found != made.end()) return found->second;
  LOGFONTW description{};
  // A negative height asks GDI for that character height in pixels.
  description.lfHeight = -key.second;
  description.lfWeight = font.bold() ? FW_BOLD : FW_NORMAL;
  // The face is cut to leave room for the terminator that the zeroed description already holds.
  const QString face = key.first.left(static_cast<qsizetype>(std::size(description.lfFaceName)) - 1);
  std::copy_n(face.utf16(), face.size(), description.lfFaceName);
  auto handle = static_cast<HFONT>(gdi::Register(new gdi::Font(description, true)));
  made.emplace(key, handle);
  return handle;
}

QFont FontOfHandle(HFONT font) {
  auto* object = gdi::LiveObject(font);
  if (object == nullptr || object->kind != gdi::ObjectKind::Font) return QFont();
  return static_cast<gdi::Font*>(object)->QtFont();
}
}  // namespace

ControlWidget::ControlWidget(QWidget* parent, DWORD style) : QWidget(parent), style_(style) {}

void ControlWidget::SetDialogFont(const QFont& font) {
  dialogFont_ = font;
  // The dialog font is also the one a null WM_SETFONT falls back to.
  dialogFontHandle_ = DialogFontHandle(font);
  setFont(font);
}

void ControlWidget::SetFontHandle(HFONT font, bool redraw) {
  // A handle that is not a live GDI object leaves the font unchanged; null reverts to the dialog
  // font.
  if (font != nullptr && gdi::LiveObject(font) == nullptr) return;
  fontHandle_ = font;
  setFont(font != nullptr ? FontOfHandle(font) : dialogFont_);
  if (redraw) update();
}

bool ControlWidget::PassDialogKey(QKeyEvent* event) {
  const int key = event->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
  const Window* record = LookUpWindow(Handle());
  // The key is posted to the parent as WM_KEYDOWN with repeat count 1; it counts as handled even
  // when the control has no record.
  if (record != nullptr) PostMessageW(record->parent, WM_KEYDOWN, VirtualKeyOf(key), 1);
  return true;
}

bool ControlWidget::focusNextPrevChild(bool next) {
  const Window* record = LookUpWindow(Handle());
  if (record == nullptr) return true;
  const std::vector<HWND> stops = TabStops(record->parent);
  if (stops.empty()) return true;
  const auto at = std::find(stops.begin(), stops.end(), record->handle);
  const auto count = static_cast<std::ptrdiff_t>(stops.size());
  const std::ptrdiff_t index = at == stops.end() ? 0 : std::distance(stops.begin(), at);
  // Tab order wraps: with three stops, Shift+Tab from index 0 gives (0 + 2) % 3 = 2, the last. A
  // control that is not a stop counts as index 0. Returning true keeps Qt from moving focus
  // itself.
  const std::ptrdiff_t target = (index + (next ? 1 : count - 1)) % count;
  SetFocus(stops[static_cast<std::size_t>(target)]);
  return true;
}

ControlWidget* ControlOf(HWND window) {
  const Window* record = LookUpWindow(window);
  if (record == nullptr || record->kind != WindowKind::Control) return nullptr;
  // Null for handles that are not controls or whose widget is not a ControlWidget.
  return dynamic_cast<ControlWidget*>(record->widget.data());
}

HWND AddControl(const ControlSetup& setup, const char16_t* className, WNDPROC proc,
                ControlWidget* widget, QSize size) {
  // The font is set before the window exists, so the widget is sized and drawn with it from the
  // start.
  widget->SetDialogFont(setup.font);
  HWND control = CreateWidgetWindow(setup.dialog, WindowKind::Control, className, proc, widget);
  Window* record = LookUpWindow(control);
  if (record == nullptr) {
    // On failure the widget is deleted, so a caller must not touch it after a null return.
    delete widget;
    return nullptr;
  }
  record->id = setup.layout.id;
  // WS_CHILD is always added, whatever the template says.
  record->style = setup.layout.style | WS_CHILD;
  record->title = setup.layout.text;
  RenewAccessible(widget);
  // In right-to-left dialogs the template rectangle is mirrored within the parent.
  widget->setGeometry(MirroredPlace(widget, QRect(setup.area.topLeft(), size)));
  widget->setVisible((setup.layout.style & WS_VISIBLE) != 0);
  return control;
}

LRESULT DefControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlWidget* control = ControlOf(window);
  switch (message) {
    case WM_SETFONT:
      // A nonzero lParam also repaints, as WM_SETFONT asks.
      if (control != nullptr) control->SetFontHandle(reinterpret_cast<HFONT>(wParam), lParam != 0);
      return 0;
    case WM_GETFONT:
      return control != nullptr ? reinterpret_cast<LRESULT>(control->FontHandle()) : 0;
    case WM_SETTEXT: {
      // The text is stored first, then the control repaints, since painting reads the stored
      // title.
      const LRESULT set = DefWindowProcW(window, message, wParam, lParam);
      if (control != nullptr) control->update();
      return set;
    }
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

QRect MirroredPlace(const QWidget* control, const QRect& place) {
  const QWidget* parent = control->parentWidget();
  if (parent == nullptr) return place;
  // Mirroring is horizontal within the parent's rectangle: in a 300-wide parent, x 10 width 50
  // becomes x 240 in right-to-left.
  return QStyle::visualRect(control->layoutDirection(), parent->rect(), place);
}

QPointF PointAsPlaced(const QWidget* client, QPointF point) {
  if (!client->isRightToLeft()) return point;
  for (HWND child : ChildWindows(WindowOfWidget(client))) {
    const Window* record = LookUpWindow(child);
    const QWidget* picture = record != nullptr ? record->widget.data() : nullptr;
    // Only visible SS_BITMAP statics containing the point count; the first match wins.
    if (picture == nullptr || record->kind != WindowKind::Control ||
        record->className != u"STATIC" || (record->style & SS_TYPEMASK) != SS_BITMAP || picture->isHidden() ||
        !QRectF(picture->geometry()).contains(point))
      continue;
    const QRect shown = picture->geometry();
    // The point keeps its offset inside the picture while moving to the mirrored rectangle:
    // picture at x 240 width 50 in a 300-wide client, point x 250 becomes 10 + 10 = 20.
    return point - QPointF(shown.topLeft()) + QPointF(MirroredPlace(picture, shown).topLeft());
  }
  return point;
}

void CreateDialogControls(HWND dialog, const DialogTemplate& layout, QSize baseUnits,
                          const QFont& font) {
  for (const DialogControlTemplate& control : layout.controls) {
    const ControlKind* kind = FindKind(control.className);
    if (kind == nullptr) continue;
    const QRect area(ToPixels(control.x, baseUnits.width(), 4),
                     ToPixels(control.y, baseUnits.height(), 8),
                     std::max(0, ToPixels(control.width, baseUnits.width(), 4)),
                     std::max(0, ToPixels(control.height, baseUnits.height(), 8)));
    // A control that fails to be made is simply absent.
    kind->create(ControlSetup{dialog, control, area, font});
  }
}

void FocusFirstTabStop(HWND dialog) {
  const std::vector<HWND> stops = TabStops(dialog);
  // With no tab stops, the dialog itself takes focus.
  SetFocus(stops.empty() ? dialog : stops.front());
}

HWND GetDlgItem(HWND dialog, int id) {
  // With duplicate ids, the first in ChildWindows order is found.
  for (HWND child : ChildWindows(dialog))
    if (const Window* record = LookUpWindow(child);
        record->kind == WindowKind::Control && record->id == id)
      return child;
  return nullptr;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? SendMessageW(control, message, wParam, lParam) : 0;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int capacity) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr || buffer == nullptr || capacity <= 0) return 0;
  // The buffer is emptied first, so it reads as an empty string even when nothing is copied.
  buffer[0] = 0;
  return static_cast<UINT>(GetWindowTextW(control, buffer, capacity));
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? SetWindowTextW(control, text) : FALSE;
}
