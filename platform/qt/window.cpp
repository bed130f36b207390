// Window classes, the table of windows behind HWND, and the calls on
// windows: creation, destruction, finding, showing, placing.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QScreen>
#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/qt/controls.h"
#include "platform/qt/dialog_layer.h"
#include "platform/qt/host_widget.h"
#include "platform/qt/strings.h"
#include "platform/qt/theme.h"
#include "platform/qt/window_internal.h"
#include "platform/resources.h"

namespace {
// A class as RegisterClassW stored it; `icon` holds a QIcon pointer, as MakeHost reads it, and
// `name` is matched without regard to case.
struct WindowClass {
  std::u16string name;
  UINT style;
  WNDPROC proc;
  HICON icon;
  HBRUSH background;
};

// Used by PlaceNewWindow whenever the width is CW_USEDEFAULT; the height passed is then ignored
// too.
constexpr int kDefaultWidth = 480;
constexpr int kDefaultHeight = 640;

// Entries are only ever appended, so the atom RegisterClassW returns is 0xC000 plus the class's
// place counted from one.
std::vector<WindowClass> classes;
// Handles only grow, so the ordered map iterates in creation order; FindLocalWindow and
// NextInvalidWindow therefore pick the oldest match.
std::map<std::uintptr_t, std::unique_ptr<Window>> windows;  // by handle, oldest first
// Reverse lookup from a registered widget to its handle; RemoveWindow erases the entry, and
// WindowOfWidget skips any entry whose handle is gone.
std::unordered_map<const QWidget*, HWND> windowOfWidget;
// The first handle is 0x10000, the next 0x10004, and so on; a removed handle is never handed out
// again, so a stale HWND finds nothing in LookUpWindow.
std::uintptr_t nextHandle = 0x10000;

// Wayland raises a window only with an activation token (OfferActivationToken).
QString offeredActivationToken;

// Activates a top-level widget. On Wayland with a token offered, the
// toolkit's Wayland plugin activates with the one in XDG_ACTIVATION_TOKEN
// and takes it out of the environment; it never stays there for the
// programs this one starts.
void ActivateWithOfferedToken(QWidget* top) {
  // The token is used only when one was offered and the platform plugin's name starts with
  // "wayland"; it is cleared either way, so one offer serves at most one activation.
  const bool withToken = !offeredActivationToken.isEmpty() &&
                         QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  if (withToken) qputenv("XDG_ACTIVATION_TOKEN", offeredActivationToken.toUtf8());
  offeredActivationToken.clear();
  top->activateWindow();
  if (withToken) qunsetenv("XDG_ACTIVATION_TOKEN");
}

// Compares through QString, ignoring case, so class names and titles match as in "MyWnd" against
// "mywnd".
bool SameName(const std::u16string& a, LPCWSTR b) {
  return QString::compare(QString::fromStdU16String(a), ToQString(b), Qt::CaseInsensitive) == 0;
}

// A null name or an integer atom finds nothing, so classes can be looked up by name only.
const WindowClass* FindClass(LPCWSTR name) {
  if (name == nullptr || IS_INTRESOURCE(name)) return nullptr;
  for (const WindowClass& entry : classes)
    if (SameName(entry.name, name)) return &entry;
  return nullptr;
}

// Adopted widgets are always top-level, Hosted windows unless they carry WS_CHILD; every other
// kind counts as a child.
bool IsTopLevel(const Window& record) {
  return record.kind == WindowKind::Adopted ||
         (record.kind == WindowKind::Hosted && !(record.style & WS_CHILD));
}

// Returns a copy of the handles, in creation order, so callers such as DestroyWindow can destroy
// entries while walking the result.
std::vector<HWND> WindowsWithParent(HWND parent, bool topLevel) {
  std::vector<HWND> found;
  for (const auto& [handle, record] : windows)
    if (record->parent == parent && IsTopLevel(*record) == topLevel) found.push_back(record->handle);
  return found;
}

// Shell windows of the handheld that never exist here.
bool IsHandheldShellClass(LPCWSTR className) {
  // Unlike SameName this comparison is exact, case included.
  return className != nullptr && !IS_INTRESOURCE(className) &&
         ToQString(className) == QStringLiteral("HHTaskBar");
}

// A WS_CHILD window goes into its parent's client widget; CreateWindowExW has already checked that
// the parent exists and has a host. Otherwise the widget is parented to the owner's top-level
// widget, becoming a Qt::Dialog only for a popup that has an owner.
HostWidget* MakeHost(const WindowClass& windowClass, DWORD style, HWND parent, HWND handle) {
  QWidget* parentWidget = nullptr;
  Qt::WindowFlags flags = Qt::Widget;
  if (style & WS_CHILD) {
    parentWidget = static_cast<HostWidget*>(LookUpWindow(parent)->host)->Client();
  } else {
    parentWidget = TopLevelWidgetOf(parent);
    flags = (style & WS_POPUP) && parentWidget != nullptr ? Qt::Dialog : Qt::Window;
  }
  // The host gets a vertical scroll bar only when WS_VSCROLL is set.
  auto* host = new HostWidget(parentWidget, flags, handle, (style & WS_VSCROLL) != 0);
  if (windowClass.icon != nullptr) host->setWindowIcon(*reinterpret_cast<QIcon*>(windowClass.icon));
  return host;
}

// Negative sizes clamp to 0. A child with CW_USEDEFAULT coordinates lands at 0,0; a top-level
// window with a default x is only resized and left where the toolkit places it. LayOut runs last
// so the client area matches the new size before WM_SIZE is sent.
void PlaceNewWindow(HostWidget* host, DWORD style, int x, int y, int width, int height) {
  const QSize size = width == CW_USEDEFAULT ? QSize(kDefaultWidth, kDefaultHeight)
                                            : QSize(std::max(0, width), std::max(0, height));
  if (style & WS_CHILD)
    host->setGeometry(x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y, size.width(),
                      size.height());
  else if (x == CW_USEDEFAULT)
    host->resize(size);
  else
    host->setGeometry(x, y, size.width(), size.height());
  host->LayOut();
}

// Sets a window's geometry (in the coordinates of its widget's parent, or
// the screen) and lets a client area follow at once, shown or not.
void SetGeometry(Window& record, const QRect& geometry) {
  // Controls are placed through MirroredPlace, so the given rectangle is in the same coordinates
  // SetWindowPos reads back for them.
  const bool control = record.kind == WindowKind::Control;
  record.widget->setGeometry(control ? MirroredPlace(record.widget, geometry) : geometry);
  // NotifyResized is called only when LayOut returns true.
  if (record.host != nullptr && record.host->LayOut()) record.host->NotifyResized();
}

// A Docked bar's place along the owner's bottom edge; right to left, its
// gap (kept free for the scroll bar) is at the left end instead.
void PlaceDockedBar(QWidget* bar, const QRect& place) {
  bar->setGeometry(MirroredPlace(bar, place));
}

// Keeps the bar's current left edge and height, puts it at the owner's bottom, and stretches it to
// the owner's width minus the gap MoveDockedBar recorded. For example, an owner 480 wide with left
// 0 and a gap of 16 gives a width of 464, clamped to 0 for narrow owners.
void DockBar(Window& bar) {
  QWidget* widget = bar.widget;
  const QWidget* owner = widget->parentWidget();
  if (owner == nullptr) return;
  const int left = MirroredPlace(widget, widget->geometry()).x();
  const int width = std::max(0, owner->width() - left - bar.dockedRightGap);
  PlaceDockedBar(widget, QRect(left, owner->height() - widget->height(), width, widget->height()));
}

// A Docked bar is placed in screen coordinates; it stays along the bottom.
void MoveDockedBar(Window& bar, int x, int width, int height) {
  // The y coordinate passed is ignored; only x is mapped from the screen into the owner. The gap
  // left of the right edge is remembered, so with an owner 480 wide, left 0 and width 464 the gap
  // is 16, and after the owner widens to 600, RedockBars makes the bar 584 wide.
  const QWidget* owner = bar.widget->parentWidget();
  if (owner == nullptr) return;
  const int left = owner->mapFromGlobal(QPoint(x, 0)).x();
  bar.dockedRightGap = owner->width() - (left + width);
  PlaceDockedBar(bar.widget, QRect(left, owner->height() - height, width, height));
}

// A window's title or a control's text as WM_GETTEXT's default hands it out.
LRESULT CopyTitle(const Window& record, WPARAM capacity, LPARAM buffer) {
  // Copies at most capacity minus one units, always writes the terminator, and returns the count
  // without it. With capacity 4 and the title "Hello", the buffer gets "Hel" and the result is 3.
  // A null buffer or zero capacity writes nothing and returns 0.
  auto* out = reinterpret_cast<LPWSTR>(buffer);
  if (out == nullptr || capacity == 0) return 0;
  const std::size_t length = std::min<std::size_t>(record.title.size(), capacity - 1);
  std::copy_n(record.title.begin(), length, out);
  out[length] = 0;
  return static_cast<LRESULT>(length);
}

// The title is always stored; only a widget that is its own window also shows it as the window
// title. The result is always TRUE.
BOOL SetTitle(Window& record, LPCWSTR text) {
  record.title = ToQString(text).toStdU16String();
  if (record.widget && record.widget->isWindow())
    record.widget->setWindowTitle(QString::fromStdU16String(record.title));
  return TRUE;
}
}  // namespace

Window* LookUpWindow(HWND window) {
  const auto found = windows.find(reinterpret_cast<std::uintptr_t>(window));
  return found == windows.end() ? nullptr : found->second.get();
}

// Takes ownership of the record and gives it the next handle. The widget mapping is made here only
// if a widget is already set; CreateWindowExW attaches its host afterwards and adds the mapping
// itself.
HWND AddWindow(std::unique_ptr<Window> record) {
  const std::uintptr_t value = nextHandle;
  nextHandle += 4;
  record->handle = reinterpret_cast<HWND>(value);
  if (record->widget) windowOfWidget[record->widget.data()] = record->handle;
  windows.emplace(value, std::move(record));
  return reinterpret_cast<HWND>(value);
}

// Clearing `drawn` stops the shared Surface, which may outlive the record, from calling into the
// client. Erasing destroys the record but not its widget; DestroyWindow disposes of that
// separately.
void RemoveWindow(HWND window) {
  Window* record = LookUpWindow(window);
  if (record == nullptr) return;
  windowOfWidget.erase(record->widget.data());
  if (record->surface) record->surface->drawn = nullptr;
  windows.erase(reinterpret_cast<std::uintptr_t>(window));
}

// Walks up the parent chain, so a widget nested inside a control or host maps to the nearest
// registered window.
HWND WindowOfWidget(const QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget()) {
    const auto found = windowOfWidget.find(widget);
    if (found != windowOfWidget.end() && LookUpWindow(found->second) != nullptr)
      return found->second;
  }
  return nullptr;
}

// For a child window this is the top-level widget that contains it.
QWidget* TopLevelWidgetOf(HWND window) {
  const Window* record = LookUpWindow(window);
  if (record == nullptr || !record->widget) return nullptr;
  return record->widget->window();
}

// Only top-level windows not being destroyed are searched, oldest first; a null class name or
// title matches any.
HWND FindLocalWindow(LPCWSTR className, LPCWSTR title) {
  for (const auto& [handle, record] : windows) {
    if (!IsTopLevel(*record) || record->destroying) continue;
    if (className != nullptr && !SameName(record->className, className)) continue;
    if (title != nullptr && !SameName(record->title, title)) continue;
    return record->handle;
  }
  return nullptr;
}

// A layer found by InnermostLayer for the active window wins over the window that owns the widget.
HWND LocalForegroundWindow() {
  const QWidget* active = QApplication::activeWindow();
  if (HWND layer = InnermostLayer(active)) return layer;
  return WindowOfWidget(active);
}

void OfferActivationToken(const QString& token) { offeredActivationToken = token; }

// Restores a minimized window and raises it. If a different modal widget is active, the window is
// activated without the token and the modal widget is then raised and activated with it, so it
// ends up in front.
void ActivateLocalWindow(Window& record) {
  QWidget* top = record.widget ? record.widget->window() : nullptr;
  if (top == nullptr) return;
  if (top->isMinimized()) top->showNormal();
  top->raise();
  // An open box or dialog stays in front of the window it blocks; it takes
  // the token, as the window activated last.
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || modal == top) {
    ActivateWithOfferedToken(top);
    return;
  }
  top->activateWindow();
  modal->raise();
  ActivateWithOfferedToken(modal);
}

// Docked bars go on the host itself, outside the client widget; every other kind goes inside the
// client. No WM_CREATE is sent, and the style is always WS_CHILD | WS_VISIBLE. The result is null
// if the parent is unknown or has no host.
HWND CreateWidgetWindow(HWND parent, WindowKind kind, const char16_t* className, WNDPROC proc,
                        QWidget* widget) {
  Window* parentRecord = LookUpWindow(parent);
  if (parentRecord == nullptr || parentRecord->host == nullptr) return nullptr;
  widget->setParent(kind == WindowKind::Docked ? static_cast<QWidget*>(parentRecord->host)
                                               : parentRecord->host->Client());
  auto record = std::make_unique<Window>();
  record->kind = kind;
  record->className = className;
  record->proc = proc;
  record->style = WS_CHILD | WS_VISIBLE;
  record->parent = parent;
  record->widget = widget;
  return AddWindow(std::move(record));
}

// Registers a widget made elsewhere; an owner is kept only if it is a known window. DestroyWindow
// refuses Adopted records.
HWND AdoptWidget(QWidget* widget, HWND owner, const char16_t* className) {
  auto record = std::make_unique<Window>();
  record->kind = WindowKind::Adopted;
  record->className = className;
  record->title = widget->windowTitle().toStdU16String();
  record->parent = LookUpWindow(owner) != nullptr ? owner : nullptr;
  record->widget = widget;
  return AddWindow(std::move(record));
}

// Includes every non-top-level kind with this parent, controls and docked bars among them.
std::vector<HWND> ChildWindows(HWND parent) { return WindowsWithParent(parent, false); }

// Only unowned Hosted windows are returned; adopted widgets are left out.
std::vector<HWND> TopLevelWindowsWithoutOwner() {
  std::vector<HWND> found;
  for (HWND window : WindowsWithParent(nullptr, true))
    if (LookUpWindow(window)->kind == WindowKind::Hosted) found.push_back(window);
  return found;
}

// Re-runs DockBar for each of the owner's docked bars, so their width follows the owner's new
// size.
void RedockBars(HWND owner) {
  for (const auto& [handle, record] : windows)
    if (record->kind == WindowKind::Docked && record->parent == owner && record->widget)
      DockBar(*record);
}

// The oldest visible host with a pending invalid region, or null when nothing is left to paint.
HWND NextInvalidWindow() {
  for (const auto& [handle, record] : windows)
    if (record->host != nullptr && !record->invalid.isEmpty() && record->host->isVisible())
      return record->handle;
  return nullptr;
}

// Fails for a null class, a missing procedure, an atom or null name, or a name already registered
// in any case. The first class registered gets 0xC001.
ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr ||
      windowClass->lpszClassName == nullptr || IS_INTRESOURCE(windowClass->lpszClassName) ||
      FindClass(windowClass->lpszClassName) != nullptr)
    return 0;
  classes.push_back(WindowClass{ToQString(windowClass->lpszClassName).toStdU16String(),
                                windowClass->style, windowClass->lpfnWndProc, windowClass->hIcon,
                                windowClass->hbrBackground});
  return static_cast<ATOM>(0xC000 + classes.size());
}

// The extended style is ignored, and a QApplication is required. A child needs a parent with a
// host; any other window given a parent needs that parent to exist.
HWND CreateWindowExW(DWORD, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     void* param) {
  const WindowClass* windowClass = FindClass(className);
  if (windowClass == nullptr || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    return nullptr;
  EnsureReaderStyle();
  const Window* parentRecord = LookUpWindow(parent);
  if ((style & WS_CHILD) && (parentRecord == nullptr || parentRecord->host == nullptr)) return nullptr;
  if (parent != nullptr && parentRecord == nullptr) return nullptr;

  auto record = std::make_unique<Window>();
  record->className = windowClass->name;
  record->title = ToQString(title).toStdU16String();
  record->proc = windowClass->proc;
  record->classStyle = windowClass->style;
  record->style = style;
  record->parent = parent;
  record->background = windowClass->background;
  record->surface = std::make_shared<Surface>();
  Window* created = record.get();
  // The record is added before the host is made, so the handle can be passed to the HostWidget.
  const HWND handle = AddWindow(std::move(record));
  HostWidget* host = MakeHost(*windowClass, style, parent, handle);
  created->widget = host;
  created->host = host;
  windowOfWidget[host] = handle;
  // The QPointer makes the callback do nothing once the client widget has been deleted.
  created->surface->drawn = [client = QPointer<QWidget>(host->Client())](const QRect& area) {
    if (client) client->update(area);
  };
  host->setWindowTitle(ToQString(title));
  PlaceNewWindow(host, style, x, y, width, height);
  const QSize client = host->ClientSize();
  // The whole client is invalid and flagged for erasing, so the first WM_PAINT paints everything
  // on a fresh background.
  created->invalid = QRect(QPoint(0, 0), client);
  created->eraseWanted = true;
  if (!(style & WS_CHILD)) NoteTopLevelCreated(*created);
  if (!(style & WS_CHILD) && parent == nullptr) CloseOnTerminationSignals();

  // Fields follow CREATESTRUCTW's order: parameter, instance, menu, parent, cy, cx, y, x, style,
  // name, class, and 0 for the extended style.
  CREATESTRUCTW creation{param,         instance,      menu,  parent, height, width, y, x,
                         static_cast<LONG>(style), title, className, 0};
  // As on Windows, -1 from WM_CREATE destroys the window and makes creation fail.
  if (SendMessageW(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&creation)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  // The window procedure may destroy the window during any message, so the handle is checked again
  // after each send.
  if (LookUpWindow(handle) == nullptr) return nullptr;
  // WM_SIZE reports the client size, each side cut to 16 bits.
  SendMessageW(handle, WM_SIZE, SIZE_RESTORED,
               MAKELPARAM(static_cast<WORD>(client.width()), static_cast<WORD>(client.height())));
  if ((style & WS_VISIBLE) && LookUpWindow(handle) != nullptr) ShowWindow(handle, SW_SHOW);
  return LookUpWindow(handle) != nullptr ? handle : nullptr;
}

// The `destroying` flag stops re-entry from nested calls. Owned top-level windows go first, then
// WM_DESTROY reaches this window, then its children, so the procedure sees its children still
// alive.
BOOL DestroyWindow(HWND window) {
  Window* record = LookUpWindow(window);
  if (record == nullptr || record->destroying || record->kind == WindowKind::Remote ||
      record->kind == WindowKind::Adopted)
    return FALSE;
  record->destroying = true;
  for (HWND owned : WindowsWithParent(window, true)) DestroyWindow(owned);
  SendMessageW(window, WM_DESTROY, 0, 0);
  for (HWND child : WindowsWithParent(window, false)) DestroyWindow(child);
  // The record is looked up again after the messages sent above.
  record = LookUpWindow(window);
  if (IsTopLevel(*record)) NoteTopLevelDestroyed(*record);
  // The widget pointer is taken first, because RemoveWindow destroys the record.
  QWidget* widget = record->widget;
  RemoveWindow(window);
  DisposeWidget(widget);
  return TRUE;
}

BOOL IsWindow(HWND window) { return LookUpWindow(window) != nullptr; }

// WM_PAINT runs BeginPaint and EndPaint so the region is validated and NextInvalidWindow stops
// returning the window. WM_HELP from a child is passed up to its parent, and any other message
// yields 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (BeginPaint(window, &paint) != nullptr) EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: return EraseWithClassBrush(window, reinterpret_cast<HDC>(wParam));
    case WM_SETTEXT:
      if (Window* record = LookUpWindow(window))
        return SetTitle(*record, reinterpret_cast<LPCWSTR>(lParam));
      return FALSE;
    case WM_GETTEXT:
      if (const Window* record = LookUpWindow(window)) return CopyTitle(*record, wParam, lParam);
      return 0;
    case WM_GETTEXTLENGTH:
      if (const Window* record = LookUpWindow(window))
        return static_cast<LRESULT>(record->title.size());
      return 0;
    case WM_HELP: {
      const Window* record = LookUpWindow(window);
      if (record != nullptr && (record->style & WS_CHILD))
        return SendMessageW(record->parent, WM_HELP, wParam, lParam);
      return 0;
    }
    default: return 0;
  }
}

// A lookup for "HHTaskBar" always fails. Local windows are searched before remote ones.
HWND FindWindowW(LPCWSTR className, LPCWSTR title) {
  if (IsHandheldShellClass(className)) return nullptr;
  if (HWND local = FindLocalWindow(className, title)) return local;
  return FindRemoteWindow(className, title);
}

HWND GetForegroundWindow() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
  if (HWND local = LocalForegroundWindow()) return local;
  return RemoteForegroundWindow();
}

BOOL SetForegroundWindow(HWND window) {
  Window* record = LookUpWindow(window);
  if (record == nullptr) return FALSE;
  if (record->kind == WindowKind::Remote) return RemoteSetForeground(*record);
  ActivateLocalWindow(*record);
  return TRUE;
}

HWND GetParent(HWND window) {
  const Window* record = LookUpWindow(window);
  if (record == nullptr) return nullptr;
  if (record->kind == WindowKind::Remote) return RemoteParent(*record);
  return LookUpWindow(record->parent) != nullptr ? record->parent : nullptr;
}

BOOL IsWindowVisible(HWND window) {
  const Window* record = LookUpWindow(window);
  if (record == nullptr) return FALSE;
  if (record->kind == WindowKind::Remote) return RemoteIsVisible(*record);
  return record->widget && record->widget->isVisible();
}

// Returns whether the widget was visible before, as Win32 does. SW_SHOWNOACTIVATE and SW_SHOWNA
// set WA_ShowWithoutActivating, which stays set for later shows. Every other command, SW_SHOW
// among them, shows the widget, restores it from minimized, or goes full screen if the record
// asks, and activates top-level widgets.
BOOL ShowWindow(HWND window, int command) {
  Window* record = LookUpWindow(window);
  if (record == nullptr || !record->widget || record->kind == WindowKind::Remote) return FALSE;
  QWidget* widget = record->widget;
  const BOOL wasVisible = widget->isVisible();
  switch (command) {
    case SW_HIDE: widget->hide(); break;
    case SW_MINIMIZE: widget->showMinimized(); break;
    case SW_MAXIMIZE: widget->showMaximized(); break;
    case SW_RESTORE: record->fullScreen ? widget->showFullScreen() : widget->showNormal(); break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
      widget->setAttribute(Qt::WA_ShowWithoutActivating);
      widget->show();
      break;
    default:
      if (record->fullScreen)
        widget->showFullScreen();
      else if (widget->isMinimized())
        widget->showNormal();
      else
        widget->show();
      if (widget->isWindow()) widget->activateWindow();
      break;
  }
  return wasVisible;
}

// Sends WM_PAINT synchronously, and only when a hosted window has something invalid.
BOOL UpdateWindow(HWND window) {
  const Window* record = LookUpWindow(window);
  if (record == nullptr) return FALSE;
  if (record->host != nullptr && !record->invalid.isEmpty()) SendMessageW(window, WM_PAINT, 0, 0);
  return TRUE;
}

// Docked bars take screen coordinates through MoveDockedBar. Full-screen windows and layers keep
// their place but still report success. With repaint, a host invalidates its whole client with
// erasing.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  Window* record = LookUpWindow(window);
  if (record == nullptr || !record->widget || record->kind == WindowKind::Remote) return FALSE;
  if (record->kind == WindowKind::Docked) {
    MoveDockedBar(*record, x, std::max(0, width), std::max(0, height));
    return TRUE;
  }
  // A covering dialog's place is its owner's.
  if (record->fullScreen || IsLayer(window)) return TRUE;
  SetGeometry(*record, QRect(x, y, std::max(0, width), std::max(0, height)));
  if (repaint) {
    if (record->host != nullptr)
      InvalidateRect(window, nullptr, TRUE);
    else
      record->widget->update();
  }
  return TRUE;
}

// The z-order argument is ignored. SWP_NOMOVE and SWP_NOSIZE fill in the current values, mirrored
// for controls so MoveWindow receives them in its own coordinates. A docked bar's x is read in
// screen coordinates, since MoveDockedBar expects them. When both flags are set, MoveWindow is
// skipped; the show and hide flags apply after any move.
BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags) {
  const Window* record = LookUpWindow(window);
  if (record == nullptr || !record->widget || record->kind == WindowKind::Remote) return FALSE;
  const QWidget* widget = record->widget;
  const QRect now =
      record->kind == WindowKind::Control ? MirroredPlace(widget, widget->geometry()) : widget->geometry();
  if (flags & SWP_NOMOVE) {
    x = now.x();
    y = now.y();
  }
  if (flags & SWP_NOSIZE) {
    width = now.width();
    height = now.height();
  }
  if (record->kind == WindowKind::Docked && (flags & SWP_NOMOVE))
    x = widget->mapToGlobal(QPoint(0, 0)).x();
  if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
    MoveWindow(window, x, y, width, height, !(flags & SWP_NOREDRAW));
  if (flags & SWP_SHOWWINDOW) ShowWindow(window, SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
  return TRUE;
}

// A top-level widget's geometry is already on the screen; a child is mapped there from its own
// origin.
BOOL GetWindowRect(HWND window, RECT* rect) {
  const Window* record = LookUpWindow(window);
  if (record == nullptr || rect == nullptr || !record->widget) return FALSE;
  const QWidget* widget = record->widget;
  const QPoint origin = widget->isWindow() ? widget->geometry().topLeft()
                                           : widget->mapToGlobal(QPoint(0, 0));
  *rect = RECT{origin.x(), origin.y(), origin.x() + widget->width(), origin.y() + widget->height()};
  return TRUE;
}

// A host reports its client area's size, any other widget its whole size; the origin is always
// 0,0.
BOOL GetClientRect(HWND window, RECT* rect) {
  const Window* record = LookUpWindow(window);
  if (record == nullptr || rect == nullptr || !record->widget) return FALSE;
  const QSize size = record->host != nullptr ? record->host->ClientSize() : record->widget->size();
  *rect = RECT{0, 0, size.width(), size.height()};
  return TRUE;
}

// Controls get WM_SETTEXT so their own procedure takes the text; other windows store it directly.
BOOL SetWindowTextW(HWND window, LPCWSTR text) {
  Window* record = LookUpWindow(window);
  if (record == nullptr || record->kind == WindowKind::Remote) return FALSE;
  if (record->kind == WindowKind::Control)
    return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
  return SetTitle(*record, text);
}

int GetWindowTextW(HWND window, LPWSTR buffer, int capacity) {
  const Window* record = LookUpWindow(window);
  if (record == nullptr || buffer == nullptr || capacity <= 0) return 0;
  if (record->kind == WindowKind::Control)
    return static_cast<int>(SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(capacity),
                                         reinterpret_cast<LPARAM>(buffer)));
  return static_cast<int>(CopyTitle(*record, static_cast<WPARAM>(capacity),
                                    reinterpret_cast<LPARAM>(buffer)));
}

// Returns the window that had focus before, as Win32 does. A host gives focus to its client
// widget. When the target did not have focus before and the control still has none after setFocus,
// the control is told through FocusGivenEarly.
HWND SetFocus(HWND window) {
  const HWND before = GetFocus();
  const Window* record = LookUpWindow(window);
  if (record == nullptr || !record->widget || record->kind == WindowKind::Remote) return nullptr;
  QWidget* target = record->host != nullptr ? record->host->Client() : record->widget.data();
  const bool had = target->hasFocus();
  target->setFocus(Qt::OtherFocusReason);
  ControlWidget* control = ControlOf(window);
  if (control != nullptr && !had && !control->hasFocus()) control->FocusGivenEarly();
  return before;
}

HWND GetFocus() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
  return WindowOfWidget(QApplication::focusWidget());
}

// Only the vertical bar of a hosted window is handled. The result is the position the host holds
// after the change, read back with SIF_POS.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw) {
  const Window* record = LookUpWindow(window);
  if (record == nullptr || record->host == nullptr || bar != SB_VERT || info == nullptr) return 0;
  HostWidget* host = record->host;
  if (!host->SetScroll(*info, redraw != FALSE)) return 0;
  SCROLLINFO now{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
  host->Scroll(&now);
  return now.nPos;
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
  const Window* record = LookUpWindow(window);
  if (record == nullptr || record->host == nullptr || bar != SB_VERT || info == nullptr) return FALSE;
  return record->host->Scroll(info) ? TRUE : FALSE;
}

// Without a screen the screen size is 0. The scroll bar width is the style's extent, or 16 without
// a QApplication; unknown indexes give 0.
int GetSystemMetrics(int index) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  switch (index) {
    case SM_CXSCREEN: return screen != nullptr ? screen->geometry().width() : 0;
    case SM_CYSCREEN: return screen != nullptr ? screen->geometry().height() : 0;
    case SM_CXVSCROLL:
      return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr
                 ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                 : 16;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    default: return 0;
  }
}

// The whole structure is zeroed first, so the caller's size field is overwritten; it reports
// platform VER_PLATFORM_WIN32_CE, version 3.0.
BOOL GetVersionExW(OSVERSIONINFOW* info) {
  if (info == nullptr) return FALSE;
  *info = OSVERSIONINFOW{};
  info->dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
  info->dwMajorVersion = 3;
  info->dwMinorVersion = 0;
  info->dwPlatformId = VER_PLATFORM_WIN32_CE;
  return TRUE;
}

// Only integer identifiers load. Icons are cached by identifier alone, not by instance, and the
// static map owns them, so a returned HICON stays valid for the rest of the process.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
  static std::map<std::uintptr_t, std::unique_ptr<QIcon>> icons;
  if (!IS_INTRESOURCE(name)) return nullptr;
  const auto key = reinterpret_cast<std::uintptr_t>(name);
  if (auto found = icons.find(key); found != icons.end())
    return reinterpret_cast<HICON>(found->second.get());
  HRSRC resource = FindResourceW(instance, name, RT_GROUP_ICON);
  const auto* bytes = static_cast<const uchar*>(LoadResource(instance, resource));
  if (bytes == nullptr) return nullptr;
  // The group-icon resource's bytes are decoded by QImage::fromData; data it cannot read gives a
  // null icon handle.
  const QImage image = QImage::fromData(bytes, static_cast<int>(SizeofResource(instance, resource)));
  if (image.isNull()) return nullptr;
  auto icon = std::make_unique<QIcon>(QPixmap::fromImage(image));
  return reinterpret_cast<HICON>(icons.emplace(key, std::move(icon)).first->second.get());
}
