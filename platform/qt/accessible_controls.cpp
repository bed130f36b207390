// The dialog controls the layer draws itself as a screen reader meets them:
// buttons (push, radio, and owner-drawn ones the dialog describes, such as a
// link) named by their text, a radio button's mark as its checked state, and
// statics as labels. Pressing a button clicks it. A list box is the
// toolkit's list inside a frame: the list is named as the dialog describes
// it, the frame is a plain filler that never takes the focus itself.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include "platform/accessible.h"
#include "platform/button.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/controls.h"
#include "platform/static.h"

namespace {

constexpr DWORD kStaticTypeMask = 0x001F;

// The control's text without its mnemonic marks.
QString Label(const Window& record) {
  QString text = QString::fromStdU16String(record.title);
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

bool IsClass(const Window& record, const char16_t* name) {
  return QString::fromStdU16String(record.className).compare(QString::fromUtf16(name),
                                                            Qt::CaseInsensitive) == 0;
}

DWORD ButtonType(const Window& record) { return record.style & BS_TYPEMASK; }

ACCESSIBLEINFO OwnerDescription(const Window& record) { return DescribeControl(record.handle); }

class ControlAccessible : public QAccessibleWidget {
 public:
  ControlAccessible(QWidget* widget, HWND control, QAccessible::Role role)
      : QAccessibleWidget(widget, role), control_(control) {}

  QString text(QAccessible::Text kind) const override {
    const Window* record = LookUpWindow(control_);
    if (kind != QAccessible::Name || record == nullptr) return QAccessibleWidget::text(kind);
    if (role() == QAccessible::Link) return QString::fromStdU16String(OwnerDescription(*record).name);
    return Label(*record);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (role() == QAccessible::RadioButton) {
      state.checkable = true;
      state.checked = SendMessageW(control_, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    if (Pressable()) state.focusable = true;
    return state;
  }

  QStringList actionNames() const override {
    return Pressable() ? QStringList{pressAction()} : QStringList{};
  }
  // As a click in the middle of the control.
  void doAction(const QString& name) override {
    if (name != pressAction() || !Pressable()) return;
    const QPointF middle = QRectF(widget()->rect()).center();
    const QPointF global = widget()->mapToGlobal(middle);
    QMouseEvent press(QEvent::MouseButtonPress, middle, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, middle, global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget(), &press);
    QCoreApplication::sendEvent(widget(), &release);
  }

 private:
  bool Pressable() const { return role() != QAccessible::StaticText; }

  HWND control_;
};

// The frame of a list box: the focus goes on to the list inside.
class ListFrameAccessible : public QAccessibleWidget {
 public:
  explicit ListFrameAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Client) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.focusable = false;
    state.focused = false;
    return state;
  }
};

QAccessible::Role ButtonRole(const Window& record) {
  switch (ButtonType(record)) {
    case BS_AUTORADIOBUTTON: return QAccessible::RadioButton;
    case BS_OWNERDRAW:
      return OwnerDescription(record).role == AccessibleRole::Link ? QAccessible::Link
                                                                   : QAccessible::Button;
    default: return QAccessible::Button;
  }
}

}  // namespace

QAccessibleInterface* MakeControlAccessible(QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  const HWND control = WindowOfWidget(widget);
  const Window* record = LookUpWindow(control);
  if (record == nullptr || record->widget != widget || record->kind != WindowKind::Control)
    return nullptr;
  if (IsClass(*record, u"BUTTON")) return new ControlAccessible(widget, control, ButtonRole(*record));
  if (IsClass(*record, u"LISTBOX")) return new ListFrameAccessible(widget);
  if (IsClass(*record, u"STATIC") && (record->style & kStaticTypeMask) != SS_BITMAP)
    return new ControlAccessible(widget, control, QAccessible::StaticText);
  return nullptr;
}

ACCESSIBLEINFO DescribeControl(HWND control) {
  const Window* record = LookUpWindow(control);
  ACCESSIBLEINFO info;
  if (record == nullptr || record->parent == nullptr ||
      SendMessageW(record->parent, WM_GETOBJECT, static_cast<WPARAM>(record->id),
                   reinterpret_cast<LPARAM>(&info)) == 0)
    return ACCESSIBLEINFO{};
  return info;
}

void NameAsDescribed(QWidget* view, HWND control) {
  view->setAccessibleName(QString::fromStdU16String(DescribeControl(control).name));
}

void RenewAccessible(QWidget* control) {
  if (!QAccessible::isActive()) return;
  if (QAccessibleInterface* early = QAccessible::queryAccessibleInterface(control))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(early));
}
