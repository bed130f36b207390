// The client area of a window as a screen reader meets it: a plain area
// named by the window's title, or what the window's procedure describes
// through WM_GETOBJECT (a document with its text, lines and caret).
#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include "platform/accessible.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/host_widget.h"
#include "platform/qt/window_internal.h"

namespace {

// The window whose client area `widget` is, or NULL.
HWND ClientWindowOf(QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  const HWND window = WindowOfWidget(widget);
  const Window* record = LookUpWindow(window);
  return record != nullptr && record->host != nullptr && record->host->Client() == widget ? window
                                                                                          : nullptr;
}

QRect ToQRect(const RECT& rect) {
  return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

class ClientAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  ClientAccessible(QWidget* client, HWND window)
      : QAccessibleWidget(client, QAccessible::Client), window_(window) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface && IsDocument(Describe()))
      return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::Role role() const override {
    return IsDocument(Describe()) ? QAccessible::Document : QAccessible::Client;
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) {
      const ACCESSIBLEINFO info = Describe();
      if (!info.name.empty()) return QString::fromStdU16String(info.name);
    }
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (IsDocument(Describe())) {
      state.readOnly = true;
      state.multiLine = true;
      state.focusable = true;
    }
    return state;
  }

  // The page is read, not selected: no selections.
  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}

  // The caret is where the window puts it (the top of the page).
  int cursorPosition() const override { return Describe().caret; }
  void setCursorPosition(int) override {}

  QString text(int startOffset, int endOffset) const override {
    const QString all = QString::fromStdU16String(Describe().text);
    startOffset = std::clamp(startOffset, 0, static_cast<int>(all.size()));
    endOffset = endOffset < 0 ? static_cast<int>(all.size())
                              : std::clamp(endOffset, startOffset, static_cast<int>(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(Describe().text.size()); }

  QRect characterRect(int offset) const override {
    const ACCESSIBLEINFO info = Describe();
    if (offset < 0 || offset >= static_cast<int>(info.characterRects.size())) return QRect();
    const QRect rect = ToQRect(info.characterRects[static_cast<std::size_t>(offset)]);
    if (rect.isEmpty()) return QRect();
    return rect.translated(widget()->mapToGlobal(QPoint(0, 0)));
  }

  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = widget()->mapFromGlobal(point);
    const ACCESSIBLEINFO info = Describe();
    for (std::size_t i = 0; i < info.characterRects.size(); ++i)
      if (ToQRect(info.characterRects[i]).contains(local)) return static_cast<int>(i);
    return -1;
  }

  void scrollToSubstring(int, int) override {}

  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
  }

 private:
  static bool IsDocument(const ACCESSIBLEINFO& info) {
    return info.role == AccessibleRole::Document;
  }

  // Asked afresh each time: the window knows what it shows now.
  ACCESSIBLEINFO Describe() const {
    ACCESSIBLEINFO info;
    if (LookUpWindow(window_) == nullptr ||
        SendMessageW(window_, WM_GETOBJECT, 0, reinterpret_cast<LPARAM>(&info)) == 0)
      return ACCESSIBLEINFO{};
    return info;
  }

  HWND window_;
};

// A top-level window with a client area: a frame, or a dialog when it has
// an owner; named by its title.
QAccessibleInterface* MakeWindowAccessible(QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr || !widget->isWindow()) return nullptr;
  const Window* record = LookUpWindow(WindowOfWidget(widget));
  if (record == nullptr || record->host != widget) return nullptr;
  return new QAccessibleWidget(widget,
                               record->parent != nullptr ? QAccessible::Dialog : QAccessible::Window);
}

QAccessibleInterface* MakeAccessible(const QString&, QObject* object) {
  if (const HWND window = ClientWindowOf(object))
    return new ClientAccessible(static_cast<QWidget*>(object), window);
  return MakeWindowAccessible(object);
}

QWidget* ClientOf(HWND window) {
  const Window* record = LookUpWindow(window);
  return record != nullptr && record->host != nullptr ? record->host->Client() : nullptr;
}

void AnnounceCaret(QWidget* client) {
  ACCESSIBLEINFO info;
  SendMessageW(WindowOfWidget(client), WM_GETOBJECT, 0, reinterpret_cast<LPARAM>(&info));
  QAccessibleTextCursorEvent moved(client, info.caret);
  QAccessible::updateAccessibility(&moved);
}

// A screen reader takes new text in an object it knows as an edit, and
// ignores a second focus event for the same object: the client gets a new
// interface (a new object on the bus) and that one gets the focus.
void AnnounceNewDocument(QWidget* client) {
  if (!client->hasFocus()) return;
  if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(client))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
  QAccessibleEvent focus(client, QAccessible::Focus);
  QAccessible::updateAccessibility(&focus);
}

}  // namespace

void InstallAccessibility() { QAccessible::installFactory(MakeAccessible); }

void NotifyWinEvent(DWORD event, HWND window, LONG idObject, LONG idChild) {
  QWidget* client = ClientOf(window);
  if (client == nullptr || idChild != CHILDID_SELF || !QAccessible::isActive()) return;
  if (event == EVENT_OBJECT_LOCATIONCHANGE && idObject == OBJID_CARET) AnnounceCaret(client);
  if (event == EVENT_OBJECT_FOCUS && idObject == OBJID_CLIENT) AnnounceNewDocument(client);
}
