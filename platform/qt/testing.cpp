/*
 * Turns the test hooks' handle-based requests into Qt events and widget calls, and reads state
 * back for the tests to check. Requests include key presses, typed text, clicks, wheel turns,
 * scroll gestures and caption or bar buttons; the state read back includes menus, message boxes,
 * tool tips and pixels. Handles are resolved through LookUpWindow, BarOf and TopLevelWidgetOf.
 * When a handle resolves to nothing, most calls quietly do nothing or return an empty result. Open
 * popups and modal message boxes are found through QApplication's active popup and modal widget
 * rather than through handles. Surfaces made by TestCreateSurfaceDC live in a static map keyed by
 * their DC until TestDestroySurfaceDC removes them.
 */
#include "platform/testing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <map>
#include <memory>

#include "platform/qt/bar_widget.h"
#include "platform/qt/gdi_objects.h"
#include "platform/qt/host_widget.h"
#include "platform/qt/surface.h"
#include "platform/qt/window_internal.h"
#include "platform/window.h"

namespace {
// Inverts VirtualKeyOf by trying Qt keys in two ranges, the printable keys from Space to Z and
// then the special keys from Escape to F12. The first match wins, and a virtual key matching
// neither range gives Qt::Key_unknown.
Qt::Key QtKeyOf(WPARAM virtualKey) {
  for (int key = Qt::Key_Space; key <= Qt::Key_Z; ++key)
    if (VirtualKeyOf(key) == virtualKey) return static_cast<Qt::Key>(key);
  for (int key = Qt::Key_Escape; key <= Qt::Key_F12; ++key)
    if (VirtualKeyOf(key) == virtualKey) return static_cast<Qt::Key>(key);
  return Qt::Key_unknown;
}

// Translates the bit set one flag at a time; bits other than Shift, Control and Alt are dropped.
Qt::KeyboardModifiers QtModifiers(KeyModifiers modifiers) {
  const auto bits = static_cast<unsigned>(modifiers);
  Qt::KeyboardModifiers result;
  if (bits & static_cast<unsigned>(KeyModifiers::Shift)) result |= Qt::ShiftModifier;
  if (bits & static_cast<unsigned>(KeyModifiers::Control)) result |= Qt::ControlModifier;
  if (bits & static_cast<unsigned>(KeyModifiers::Alt)) result |= Qt::AltModifier;
  return result;
}

// The widget that draws the window's content. It is null for an unknown handle or a window without
// a host.
QWidget* ClientOf(HWND window) {
  const Window* record = LookUpWindow(window);
  return record != nullptr && record->host != nullptr ? record->host->Client() : nullptr;
}

// findChild searches the host's descendants recursively and returns the first scroll bar it meets.
QScrollBar* ScrollBarOf(HWND window) {
  const Window* record = LookUpWindow(window);
  return record != nullptr && record->host != nullptr ? record->host->findChild<QScrollBar*>()
                                                      : nullptr;
}

QWidget* BarPosition(HWND bar, int position) {
  const BarWidget* widget = BarOf(bar);
  return widget != nullptr ? widget->PositionWidget(position) : nullptr;
}

// Appends one line per action, each prefixed by indent. A submenu writes its text, then its own
// items two spaces deeper. For example, a checked item "Bold" with Ctrl+B becomes indent +
// "Bold\tCtrl+B [x]\n".
void DescribeMenu(const QMenu* menu, const QString& indent, QString& out) {
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator()) {
      out += indent + QStringLiteral("-\n");
    } else if (action->menu() != nullptr) {
      out += indent + action->text() + QLatin1Char('\n');
      DescribeMenu(action->menu(), indent + QStringLiteral("  "), out);
    } else {
      // An item as the menu shows it: its name, a tab and its shortcut.
      const QString keys = action->shortcut().toString(QKeySequence::PortableText);
      out += indent + action->text() + (keys.isEmpty() ? QString() : QLatin1Char('\t') + keys) +
             (action->isChecked() ? QStringLiteral(" [x]") : QString()) + QLatin1Char('\n');
    }
  }
}

// A click as the desktop delivers it, to a shown window; one that is not
// shown gets it directly.
void ClickThroughDesktop(QWidget* widget, QPoint position) {
  // The click goes to the native window at the point mapped into top-level coordinates, so Qt
  // routes it to whatever widget lies under that point, as it would for a user. A hidden widget,
  // or one without a window handle, is clicked directly at position.
  QWindow* handle = widget->window()->windowHandle();
  if (handle == nullptr || !widget->isVisible()) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, position);
    return;
  }
  QTest::mouseClick(handle, Qt::LeftButton, {}, widget->mapTo(widget->window(), position));
}

// Looks the button up by object name under the window's widget; the result is null when there is
// no such button.
QToolButton* CaptionOkOf(HWND dialog) {
  const Window* record = LookUpWindow(dialog);
  return record != nullptr && record->widget
             ? record->widget->findChild<QToolButton*>(QStringLiteral("CaptionOk"))
             : nullptr;
}

// The user types into the window in front; a desktop gives it back the
// focus when a menu closes, which Qt's offscreen platform does not.
void BringToFront(QWidget* widget) {
  QWidget* top = widget->window();
  // An already active window is left alone, so focus inside it is not disturbed.
  if (top->isActiveWindow()) return;
  top->activateWindow();
  // Handles the activation and the focus change it brings before the caller sends keys.
  QApplication::processEvents();
}
}  // namespace

void TestPressKey(HWND window, WPARAM virtualKey, KeyModifiers modifiers) {
  // An open popup menu takes the key first, whatever window is passed.
  QWidget* target = QApplication::activePopupWidget();
  if (target == nullptr) {
    const Window* record = LookUpWindow(window);
    target = ClientOf(window);
    // record is non-null whenever target is non-null, because target came from it; this keeps the
    // later record->host check valid.
    if (target == nullptr && record != nullptr) target = record->widget;  // a message box
    if (target == nullptr) return;
    BringToFront(target);
    // A window without a host sends the key to its top-level window's focused widget, such as a
    // dialog's focused control.
    if (QWidget* focus = target->window()->focusWidget(); focus != nullptr && record->host == nullptr)
      target = focus;
  }
  QTest::keyClick(target, QtKeyOf(virtualKey), QtModifiers(modifiers));
}

// Sends each UTF-16 unit as a synchronous press and release with Key_unknown and the unit as the
// event text, so a surrogate pair arrives as two events. A control gets the text itself; any other
// window passes it to its top-level window's focus widget, and nothing is sent without one.
void TestTypeText(HWND window, const std::u16string& text) {
  const Window* record = LookUpWindow(window);
  if (record == nullptr || !record->widget) return;
  BringToFront(record->widget);
  QWidget* target = record->kind == WindowKind::Control ? record->widget.data()
                                                         : record->widget->window()->focusWidget();
  if (target == nullptr) return;
  for (const char16_t unit : text) {
    const QString character(QChar(static_cast<char16_t>(unit)));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(target, &release);
  }
}

// Coordinates are in the client's own pixels; a control without a client is clicked itself.
void TestClick(HWND window, int x, int y) {
  QWidget* target = ClientOf(window);
  const Window* record = LookUpWindow(window);
  if (target == nullptr && record != nullptr && record->kind == WindowKind::Control)
    target = record->widget;
  if (target != nullptr) ClickThroughDesktop(target, QPoint(x, y));
}

void TestTurnWheel(HWND window, int notches, KeyModifiers modifiers) {
  QWidget* client = ClientOf(window);
  if (client == nullptr) return;
  // One notch is 120 units of angle delta, Qt's standard wheel step; for example, notches = -2
  // sends y = -240. The event is aimed at the client's centre and delivered directly.
  const QPointF centre(client->width() / 2.0, client->height() / 2.0);
  QWheelEvent wheel(centre, client->mapToGlobal(centre), QPoint(), QPoint(0, notches * 120),
                    Qt::NoButton, QtModifiers(modifiers), Qt::NoScrollPhase, false);
  QApplication::sendEvent(client, &wheel);
}

void TestScroll(HWND window, ScrollGesture gesture) {
  QScrollBar* bar = ScrollBarOf(window);
  if (bar == nullptr) return;
  // Each gesture triggers the slider action that the matching arrow, trough or end of the bar
  // would trigger.
  switch (gesture) {
    case ScrollGesture::ArrowDown: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case ScrollGesture::ArrowUp: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case ScrollGesture::TroughBelow: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case ScrollGesture::TroughAbove: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case ScrollGesture::ToTop: bar->triggerAction(QAbstractSlider::SliderToMinimum); break;
    case ScrollGesture::ToBottom: bar->triggerAction(QAbstractSlider::SliderToMaximum); break;
  }
  // The mouse button comes up at the end of a click.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  // The release is delivered after the action has already moved the bar.
  QApplication::sendEvent(bar, &release);
}

void TestDragThumb(HWND window, int firstPosition, int lastPosition) {
  QScrollBar* bar = ScrollBarOf(window);
  if (bar == nullptr) return;
  // Holding the slider down makes each position change a drag: setSliderPosition emits
  // sliderMoved, and releasing emits sliderReleased, leaving the bar at lastPosition.
  bar->setSliderDown(true);
  bar->setSliderPosition(firstPosition);
  bar->setSliderPosition(lastPosition);
  bar->setSliderDown(false);
}

bool TestScrollBarShown(HWND window) {
  const QScrollBar* bar = ScrollBarOf(window);
  // isHidden reports an explicit hide only, so a bar in a window that is not shown still counts as
  // shown.
  return bar != nullptr && !bar->isHidden();
}

void TestRunLater(int milliseconds, std::function<void()> call) {
  // The call runs on the event loop after at least the given delay, only while a loop is running;
  // the application object is the timer's context.
  QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(call));
}

void TestClickCaptionOk(HWND dialog) {
  if (QToolButton* ok = CaptionOkOf(dialog)) ClickThroughDesktop(ok, ok->rect().center());
}

bool TestCaptionOkShown(HWND dialog) {
  const QToolButton* ok = CaptionOkOf(dialog);
  return ok != nullptr && !ok->isHidden();
}

bool TestSaveScreenshot(HWND window, const std::string& path) {
  QWidget* top = TopLevelWidgetOf(window);
  if (top == nullptr) return false;
  QPixmap shot;
  // On a real display the framed area is grabbed from the screen, so the caption and frame appear
  // in the shot. The offscreen platform, or a grab that returns a null pixmap, falls back to
  // rendering the widget alone.
  if (QGuiApplication::platformName() != QStringLiteral("offscreen") && top->screen() != nullptr) {
    const QRect area = top->frameGeometry();
    shot = top->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  }
  if (shot.isNull()) shot = top->grab();
  // The image is written as PNG whatever extension the path has; the result is false if saving
  // fails.
  return shot.save(QString::fromStdString(path), "PNG");
}

void TestPressCloseButton(HWND window) {
  // close() sends a close event, as the caption's close button would, so the window can still
  // refuse by ignoring that event.
  if (QWidget* top = TopLevelWidgetOf(window)) top->close();
}

void TestClickBarPosition(HWND bar, int position) {
  QWidget* widget = BarPosition(bar, position);
  // Only a position that holds a tool button is clicked; any other widget, or a position with no
  // widget, does nothing.
  if (auto* button = qobject_cast<QToolButton*>(widget)) button->click();
}

std::u16string TestBarToolTip(HWND bar, int position) {
  const QWidget* widget = BarPosition(bar, position);
  return widget != nullptr ? widget->toolTip().toStdU16String() : std::u16string();
}

bool TestBarHasCloseButton(HWND bar) {
  const BarWidget* widget = BarOf(bar);
  return widget != nullptr && widget->HasCloseButton();
}

// Builds a text outline: each menu-bar title followed by its items, then each bar position whose
// tool button owns a QMenu, under that menu's title. For example, a menu "File" holding Open with
// Ctrl+O gives "File\n  Open\tCtrl+O\n".
std::u16string TestShownMenus(HWND bar) {
  const BarWidget* widget = BarOf(bar);
  if (widget == nullptr) return {};
  QString out;
  if (const auto* menuBar = widget->findChild<QMenuBar*>()) {
    for (const QAction* action : menuBar->actions()) {
      out += action->text() + QLatin1Char('\n');
      DescribeMenu(action->menu(), QStringLiteral("  "), out);
    }
  }
  for (int i = 0; i < widget->Positions(); ++i) {
    const auto* button = qobject_cast<const QToolButton*>(widget->PositionWidget(i));
    const auto* dropDown = button != nullptr ? button->findChild<QMenu*>() : nullptr;
    if (dropDown == nullptr) continue;
    out += dropDown->title() + QLatin1Char('\n');
    DescribeMenu(dropDown, QStringLiteral("  "), out);
  }
  return out.toStdU16String();
}

RECT TestMenuTitleRect(HWND bar, int index) {
  const BarWidget* widget = BarOf(bar);
  const auto* menuBar = widget != nullptr ? widget->findChild<QMenuBar*>() : nullptr;
  // A negative or too-large index, or a bar without a menu bar, gives an all-zero RECT.
  if (menuBar == nullptr || index < 0 || index >= menuBar->actions().size()) return RECT{};
  const QRect local = menuBar->actionGeometry(menuBar->actions().at(index));
  const QPoint origin = menuBar->mapToGlobal(local.topLeft());
  // The rectangle is in global coordinates, with right and bottom one past the title's last pixel.
  return RECT{origin.x(), origin.y(), origin.x() + local.width(), origin.y() + local.height()};
}

std::u16string TestOpenMenu() {
  const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  // The result is empty when the active popup is not a QMenu, and also when the menu has no title.
  return menu != nullptr ? menu->title().toStdU16String() : std::u16string();
}

// Closing the active popup makes the next one active, so the loop works outward until no popup
// remains.
void TestCloseMenus() {
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

namespace {
std::map<HDC, std::unique_ptr<Surface>>& TestSurfaces() {
  // A function-local static, created on first use, that owns every surface made here and keeps its
  // image alive as long as its DC can reach it.
  static std::map<HDC, std::unique_ptr<Surface>> surfaces;
  return surfaces;
}
}  // namespace

HDC TestCreateSurfaceDC(int width, int height, double pixelRatio) {
  auto surface = std::make_unique<Surface>();
  // The image is sized in device pixels: for example, 20 x 20 at ratio 2.0 gives a 40 x 40 image
  // that drawing still addresses as 20 x 20.
  surface->image = QImage(qRound(width * pixelRatio), qRound(height * pixelRatio),
                          QImage::Format_ARGB32_Premultiplied);
  surface->image.setDevicePixelRatio(pixelRatio);
  surface->image.fill(Qt::white);
  // The drawn callback does nothing, so reports of drawn areas go nowhere unless a test replaces
  // it.
  surface->drawn = [](const QRect&) {};
  HDC dc = CreateSurfaceDC(surface.get());
  // Moving the unique_ptr into the map keeps the Surface at the same address, so the pointer given
  // to CreateSurfaceDC stays valid.
  TestSurfaces()[dc] = std::move(surface);
  return dc;
}

void TestDestroySurfaceDC(HDC dc) {
  // The DC is destroyed before its surface, so it never refers to a freed image.
  DestroySurfaceDC(dc);
  TestSurfaces().erase(dc);
}

// Works for any DC that has a surface, not only test ones. A DC without one gives a default
// TestDeviceImage.
TestDeviceImage TestReadDevicePixels(HDC dc) {
  const gdi::DeviceContext* context = gdi::ToContext(dc);
  TestDeviceImage read;
  if (context == nullptr || context->surface == nullptr) return read;
  const QImage& image = context->surface->image;
  read.width = image.width();
  read.height = image.height();
  read.pixels.reserve(static_cast<std::size_t>(read.width) * read.height);
  for (int y = 0; y < read.height; ++y) {
    // Each scan line is read as 32-bit QRgb values, the format that test surfaces are created in;
    // pixels are stored row by row in device pixels.
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < read.width; ++x) read.pixels.push_back(gdi::ToColorRef(line[x]));
  }
  return read;
}

void TestRunWhenIdle(std::function<void()> call) { QueueLoopCall(std::move(call)); }

void TestSendFromOutside(HWND window, UINT message, WPARAM wParam) {
  DeliverFromOutside(window, message, wParam, {});
}

std::u16string TestOpenMessageBox() {
  // The text is empty when the active modal widget is not a QMessageBox.
  const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  return box != nullptr ? box->text().toStdU16String() : std::u16string();
}

bool TestOpenMessageBoxRightToLeft() {
  const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  return box != nullptr && box->isRightToLeft();
}

void TestCloseMessageBox() {
  // reject() closes the box as a cancel would.
  if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
}

namespace {
TestPixels PixelsOf(QWidget* widget) {
  if (widget == nullptr) return {};
  // grab() renders the widget even when it is not shown. RGB32 drops alpha, and the pixels are
  // stored row by row, each row the image's width long; a null widget gives empty TestPixels.
  const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  TestPixels pixels{image.width(), image.height(), {}};
  pixels.pixels.reserve(static_cast<std::size_t>(image.width()) * image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      pixels.pixels.push_back(RGB(static_cast<BYTE>(qRed(c)), static_cast<BYTE>(qGreen(c)),
                                  static_cast<BYTE>(qBlue(c))));
    }
  return pixels;
}
}  // namespace

TestPixels TestGrabWindow(HWND window) {
  const Window* record = LookUpWindow(window);
  return PixelsOf(record != nullptr ? record->widget.data() : nullptr);
}

TestPixels TestGrabScrollBar(HWND window) { return PixelsOf(ScrollBarOf(window)); }

TestPixels TestGrabOpenMenu() { return PixelsOf(QApplication::activePopupWidget()); }

TestPixels TestGrabMessageBox() {
  return PixelsOf(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
}
