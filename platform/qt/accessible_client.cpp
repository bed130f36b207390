// The client area of a window as a screen reader meets it: a plain area
// named by the window's title, or what the window's procedure describes
// through WM_GETOBJECT (a document with its text, lines and caret, or a
// list of rows).
#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/accessible.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/dialog_layer.h"
#include "platform/qt/host_widget.h"
#include "platform/qt/window_internal.h"

namespace {

// The window whose client area `widget` is, or NULL.
HWND ClientWindowOf(QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  const HWND window = WindowOfWidget(widget);
  const Window* record = LookUpWindow(window);
  // Only the host's client widget counts. The host widget itself or any other widget of the same
  // window gives NULL, so MakeAccessible moves on to its other factories.
  return record != nullptr && record->host != nullptr && record->host->Client() == widget ? window
                                                                                          : nullptr;
}

// A RECT's right and bottom are exclusive, while QRect's two-point form takes inclusive corners.
// For example, {10,20,30,40} becomes 10,20 to 29,39: 20 wide and 20 high. A RECT with right equal
// to left gives an empty QRect, which the callers treat as off-screen.
QRect ToQRect(const RECT& rect) {
  return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

class ClientAccessible;

// One row of a list the window draws.
class RowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  RowAccessible(ClientAccessible* list, int index) : list_(list), index_(index) {}

  // Always valid. A row whose item has gone shows this through state().invalid instead.
  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation) const override {
    return {};
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text kind) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  // A Key item shows as a button; every other item shows as a list item.
  QAccessible::Role role() const override {
    return Item().kind == AccessibleItemKind::Key ? QAccessible::Button : QAccessible::ListItem;
  }
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  ACCESSIBLEITEM Item() const;

  ClientAccessible* list_;
  int index_;
};

// The text interface is offered only while the window describes a document. A list or plain area
// offers controls and rows only.
class ClientAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  ClientAccessible(QWidget* client, HWND window)
      : QAccessibleWidget(client, QAccessible::Client), window_(window) {}
  ~ClientAccessible() override { DropRows(); }

  HWND Handle() const { return window_; }
  QWidget* Client() const { return widget(); }

  // Asked afresh each time: the window knows what it shows now.
  ACCESSIBLEINFO Describe() const {
    ACCESSIBLEINFO info;
    // The window is checked to still exist before the message is sent. A gone window or a zero
    // reply yields an empty description, so role() falls back to Client and childCount() to the
    // controls alone.
    if (LookUpWindow(window_) == nullptr ||
        SendMessageW(window_, WM_GETOBJECT, 0, reinterpret_cast<LPARAM>(&info)) == 0)
      return ACCESSIBLEINFO{};
    return info;
  }

  // The child index of item `item`: the controls come first, then the items
  // the window draws.
  int ItemIndex(int item) const { return QAccessibleWidget::childCount() + item; }

  // The controls first, then the items the window draws.
  int childCount() const override {
    return QAccessibleWidget::childCount() + static_cast<int>(Describe().items.size());
  }
  // Beyond the controls, an index past the current item count gives NULL. Otherwise Rows() makes
  // sure there is one interface per item, so the same row object is returned on repeated calls.
  QAccessibleInterface* child(int index) const override {
    const int controls = QAccessibleWidget::childCount();
    if (index < controls) return QAccessibleWidget::child(index);
    const auto items = static_cast<int>(Describe().items.size());
    if (index - controls >= items) return nullptr;
    Rows(items);
    return rows_[static_cast<std::size_t>(index - controls)];
  }
  // Rows are searched first, so a row maps back to the index child() gave it.
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i] == child) return QAccessibleWidget::childCount() + static_cast<int>(i);
    return QAccessibleWidget::indexOfChild(child);
  }
  // Only a list reports a focused row, and a negative focusedItem means none. For example,
  // focusedItem 3 with one control asks child(4).
  QAccessibleInterface* focusChild() const override {
    const ACCESSIBLEINFO info = Describe();
    if (info.role != AccessibleRole::List) return QAccessibleWidget::focusChild();
    return info.focusedItem >= 0 ? child(QAccessibleWidget::childCount() + info.focusedItem)
                                 : nullptr;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface && IsDocument(Describe()))
      return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::Role role() const override {
    switch (Describe().role) {
      case AccessibleRole::Document: return QAccessible::Document;
      case AccessibleRole::List: return QAccessible::List;
      default: return QAccessible::Client;
    }
  }

  // The name the window describes wins when it is non-empty. Otherwise the window's title is used,
  // or an empty string once the window is gone.
  QString text(QAccessible::Text kind) const override {
    if (kind != QAccessible::Name) return QAccessibleWidget::text(kind);
    const ACCESSIBLEINFO info = Describe();
    if (!info.name.empty()) return QString::fromStdU16String(info.name);
    const Window* record = LookUpWindow(window_);
    return record != nullptr ? QString::fromStdU16String(record->title) : QString();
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

  // A document is read, not selected: no selections.
  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}

  // The caret is where the window puts it (for the page, its top line).
  int cursorPosition() const override { return Describe().caret; }
  void setCursorPosition(int) override {}

  // Offsets are clamped into the text, and a negative end means "to the end". For text "abc",
  // (1,-1) gives "bc", and (2,1) raises the end to 2 and gives "".
  QString text(int startOffset, int endOffset) const override {
    const QString all = QString::fromStdU16String(Describe().text);
    startOffset = std::clamp(startOffset, 0, static_cast<int>(all.size()));
    endOffset = endOffset < 0 ? static_cast<int>(all.size())
                              : std::clamp(endOffset, startOffset, static_cast<int>(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
  }
  // Counts UTF-16 units, the same units that text() and characterRects use for offsets.
  int characterCount() const override { return static_cast<int>(Describe().text.size()); }

  // One described rect per offset. An offset out of range or an empty rect gives a null QRect; any
  // other rect is moved from client to screen coordinates.
  QRect characterRect(int offset) const override {
    const ACCESSIBLEINFO info = Describe();
    if (offset < 0 || offset >= static_cast<int>(info.characterRects.size())) return QRect();
    const QRect rect = ToQRect(info.characterRects[static_cast<std::size_t>(offset)]);
    if (rect.isEmpty()) return QRect();
    return rect.translated(widget()->mapToGlobal(QPoint(0, 0)));
  }

  // A linear scan in client coordinates in which the first containing rect wins; -1 when none
  // contains the point.
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = widget()->mapFromGlobal(point);
    const ACCESSIBLEINFO info = Describe();
    for (std::size_t i = 0; i < info.characterRects.size(); ++i)
      if (ToQRect(info.characterRects[i]).contains(local)) return static_cast<int>(i);
    return -1;
  }

  void scrollToSubstring(int, int) override {}

  // The whole text is reported as one run without attributes.
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
  }

 private:
  static bool IsDocument(const ACCESSIBLEINFO& info) {
    return info.role == AccessibleRole::Document;
  }

  // One interface per row, kept while the list has as many rows.
  void Rows(int count) const {
    // While the count is unchanged, the existing interfaces are kept. Any change deletes them all
    // and makes new ones, so a row interface the reader still held no longer exists.
    if (static_cast<int>(rows_.size()) == count) return;
    DropRows();
    for (int i = 0; i < count; ++i)
      rows_.push_back(new RowAccessible(const_cast<ClientAccessible*>(this), i));
  }
  void DropRows() const {
    while (!rows_.empty()) {
      // Deleting through the toolkit by unique id also takes the interface out of the toolkit's
      // cache.
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(rows_.back()));
      rows_.pop_back();
    }
  }

  HWND window_;
  // Mutable because the const child() builds rows on demand; the destructor drops them.
  mutable std::vector<RowAccessible*> rows_;  // owned by the toolkit's cache
};

QWindow* RowAccessible::window() const { return list_->window(); }
QAccessibleInterface* RowAccessible::parent() const { return list_; }

// An index past the current items yields a default item: no name and an empty rect, so the row
// reads as nameless and off-screen.
ACCESSIBLEITEM RowAccessible::Item() const {
  const ACCESSIBLEINFO info = list_->Describe();
  if (index_ >= static_cast<int>(info.items.size())) return ACCESSIBLEITEM{};
  return info.items[static_cast<std::size_t>(index_)];
}

// Named as the window procedure named it (in the interface language).
QString RowAccessible::text(QAccessible::Text kind) const {
  return kind == QAccessible::Name ? QString::fromStdU16String(Item().name) : QString();
}

QRect RowAccessible::rect() const {
  const QRect rect = ToQRect(Item().rect);
  if (rect.isEmpty()) return QRect();
  return rect.translated(list_->Client()->mapToGlobal(QPoint(0, 0)));
}

// A stale index only reports invalid. An empty rect marks the row off-screen and invisible. Key
// items stop there: not focusable and without expand states. A row is focused only while it is the
// window's focused item and the client widget has keyboard focus.
QAccessible::State RowAccessible::state() const {
  const ACCESSIBLEINFO info = list_->Describe();
  QAccessible::State state;
  if (index_ >= static_cast<int>(info.items.size())) {
    state.invalid = true;
    return state;
  }
  const ACCESSIBLEITEM& item = info.items[static_cast<std::size_t>(index_)];
  state.offscreen = ToQRect(item.rect).isEmpty();
  state.invisible = state.offscreen;
  if (item.kind == AccessibleItemKind::Key) return state;
  state.focusable = true;
  state.focused = info.focusedItem == index_ && list_->Client()->hasFocus();
  state.expandable = item.expandable;
  state.expanded = item.expandable && item.expanded;
  state.collapsed = item.expandable && !item.expanded;
  return state;
}

// As a click on the row's middle.
void RowAccessible::doAction(const QString& name) {
  // Posts only a button-down at the rect's centre in client coordinates, to be handled later by
  // the window. Rect {10,20,30,40} gives QRect 10,20 to 29,39, whose centre is (19,29), packed as
  // x in the low word and y in the high word. An empty rect or another action name does nothing.
  const QRect rect = ToQRect(Item().rect);
  if (name != pressAction() || rect.isEmpty()) return;
  const QPoint middle = rect.center();
  PostMessageW(list_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
               MAKELPARAM(static_cast<WORD>(middle.x()), static_cast<WORD>(middle.y())));
}

// A top-level window with a client area, or a covering dialog shown as a
// layer inside its owner's window: a frame for a window without owner, a
// dialog for an owned one, named by its own title (a window keeps its name
// while a layer lends it the dialog's title). A layer is active while the
// window it lies in is.
class WindowAccessible : public QAccessibleWidget {
 public:
  WindowAccessible(QWidget* host, HWND window)
      : QAccessibleWidget(host, QAccessible::Window), window_(window) {}

  // A window with a parent is a dialog; a gone window reads as a plain window.
  QAccessible::Role role() const override {
    const Window* record = LookUpWindow(window_);
    return record != nullptr && record->parent != nullptr ? QAccessible::Dialog
                                                          : QAccessible::Window;
  }

  QString text(QAccessible::Text kind) const override {
    const Window* record = LookUpWindow(window_);
    if (kind == QAccessible::Name && record != nullptr)
      return QString::fromStdU16String(record->title);
    return QAccessibleWidget::text(kind);
  }

  // A layer is no top-level widget of its own, so it takes its active state from the window that
  // holds its widget.
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (IsLayer(window_)) state.active = widget()->isActiveWindow();
    return state;
  }

 private:
  HWND window_;
};

// Only the recorded host widget of a window gets this interface, and only when it is top-level or
// a layer. Otherwise NULL leaves the widget to the next factory or to the toolkit's default.
QAccessibleInterface* MakeWindowAccessible(QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  const HWND window = WindowOfWidget(widget);
  const Window* record = LookUpWindow(window);
  if (record == nullptr || record->host != widget || !(widget->isWindow() || IsLayer(window)))
    return nullptr;
  return new WindowAccessible(widget, window);
}

// The toolkit's factory. The client check comes first, then edits, controls and windows. The class
// name argument is ignored, and NULL from all of them leaves the object to the toolkit's own
// interfaces.
QAccessibleInterface* MakeAccessible(const QString&, QObject* object) {
  if (const HWND window = ClientWindowOf(object))
    return new ClientAccessible(static_cast<QWidget*>(object), window);
  if (QAccessibleInterface* edit = MakeEditAccessible(object)) return edit;
  if (QAccessibleInterface* control = MakeControlAccessible(object)) return control;
  return MakeWindowAccessible(object);
}

QWidget* ClientOf(HWND window) {
  const Window* record = LookUpWindow(window);
  return record != nullptr && record->host != nullptr ? record->host->Client() : nullptr;
}

// Sends WM_GETOBJECT without the existence check Describe() makes. The event carries whatever
// caret the window wrote into info.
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
  // Only a focused client is announced. Dropping the cached interface, which also drops its rows
  // through the destructor, makes the focus event's query build a fresh ClientAccessible through
  // MakeAccessible.
  if (!client->hasFocus()) return;
  if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(client))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
  QAccessibleEvent focus(client, QAccessible::Focus);
  QAccessible::updateAccessibility(&focus);
}

void AnnounceFocusedRow(QWidget* client, int row) {
  if (!client->hasFocus()) return;
  // NULL when the client's current interface is not a ClientAccessible, for example when no window
  // record matched it.
  auto* list = dynamic_cast<ClientAccessible*>(QAccessible::queryAccessibleInterface(client));
  if (list == nullptr) return;
  QAccessibleEvent focus(client, QAccessible::Focus);
  // The event names the row by its child index, after the controls.
  focus.setChild(list->ItemIndex(row));
  QAccessible::updateAccessibility(&focus);
}

}  // namespace

void InstallAccessibility() { QAccessible::installFactory(MakeAccessible); }

// Ignores windows without a client widget, negative child ids, and the time when no assistive tool
// is active. Child ids count items from 1, so idChild 3 announces row 2. A caret location change
// moves the caret, focus on the client itself announces a new document, and focus on a child
// announces that row.
void NotifyWinEvent(DWORD event, HWND window, LONG idObject, LONG idChild) {
  QWidget* client = ClientOf(window);
  if (client == nullptr || idChild < 0 || !QAccessible::isActive()) return;
  if (event == EVENT_OBJECT_LOCATIONCHANGE && idObject == OBJID_CARET && idChild == CHILDID_SELF)
    AnnounceCaret(client);
  if (event == EVENT_OBJECT_FOCUS && idObject == OBJID_CLIENT && idChild == CHILDID_SELF)
    AnnounceNewDocument(client);
  if (event == EVENT_OBJECT_FOCUS && idObject == OBJID_CLIENT && idChild > CHILDID_SELF)
    AnnounceFocusedRow(client, idChild - 1);
}
