// Buttons: push and radio buttons drawn in the desktop's style, and buttons
// the dialog draws itself through WM_DRAWITEM.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <memory>

#include "platform/button.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/qt/controls.h"
#include "platform/qt/theme.h"

namespace {

DWORD TypeOf(DWORD style) { return style & BS_TYPEMASK; }

class ButtonWidget : public ControlWidget {
 public:
  explicit ButtonWidget(DWORD style) : ControlWidget(nullptr, style) {
    // Without WS_TABSTOP the button still takes focus when clicked, but Qt's own Tab handling
    // passes it by.
    setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // A white 1×1 image keeps the shared surface usable for measuring (GetDC on the button) before
    // the first owner-drawn paint replaces it with one the size of the button.
    surface->image = QImage(1, 1, QImage::Format_RGB32);
    surface->image.fill(Qt::white);
  }

  bool Checked() const { return checked_; }
  void SetChecked(bool checked) {
    // Changing the check only repaints; no notification goes to the parent.
    checked_ = checked;
    update();
  }
  // Owner-drawn buttons measure and draw on this surface.
  std::shared_ptr<Surface> surface = std::make_shared<Surface>();

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (TypeOf(Style()) == BS_OWNERDRAW) return PaintByDialog(painter);
    const Window* record = LookUpWindow(Handle());
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = record != nullptr ? QString::fromStdU16String(record->title) : QString();
    // Mnemonic markers are dropped, so "&Open" is drawn as "Open".
    option.text.remove(QLatin1Char('&'));
    if (pressed_) option.state |= QStyle::State_Sunken;
    if (TypeOf(Style()) == BS_AUTORADIOBUTTON) {
      option.state |= checked_ ? QStyle::State_On : QStyle::State_Off;
      style()->drawControl(QStyle::CE_RadioButton, &option, &painter, this);
    } else {
      style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
    pressed_ = true;
    update();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // A release with no press begun on this button, such as a drag that started elsewhere, is
    // ignored.
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    update();
    // Releasing outside the button cancels the click while still clearing the pressed look.
    if (rect().contains(event->position().toPoint())) Click();
  }
  void keyPressEvent(QKeyEvent* event) override {
    // Return, Enter and Escape go to the dialog rather than clicking; only Space clicks, and other
    // keys are ignored so they reach the parent.
    if (PassDialogKey(event)) return;
    if (event->key() == Qt::Key_Space) return Click();
    event->ignore();
  }
  void focusInEvent(QFocusEvent*) override { update(); }
  void focusOutEvent(QFocusEvent*) override { update(); }

 private:
  void Click();
  void PaintByDialog(QPainter& painter);

  bool checked_ = false;
  bool pressed_ = false;
};

ButtonWidget* ButtonOf(HWND window) { return dynamic_cast<ButtonWidget*>(ControlOf(window)); }

// The auto radio buttons of the group `button` belongs to, itself included.
std::vector<HWND> RadioGroup(HWND button) {
  const Window* record = LookUpWindow(button);
  std::vector<HWND> group;
  if (record == nullptr) return group;
  bool inGroup = false;
  // Siblings are walked in ChildWindows order; each WS_GROUP control starts a fresh group, and the
  // first one after the button's own group ends the walk. With A(WS_GROUP) B C D(WS_GROUP), C
  // gives {A, B, C} and D gives {D}. Only auto radio buttons are collected.
  for (HWND sibling : ChildWindows(record->parent)) {
    const Window* other = LookUpWindow(sibling);
    // Children that are not controls neither join a group nor split one.
    if (other == nullptr || other->kind != WindowKind::Control) continue;
    if (other->style & WS_GROUP) {
      if (inGroup) break;
      group.clear();
    }
    if (sibling == button) inGroup = true;
    if (ButtonOf(sibling) != nullptr && TypeOf(other->style) == BS_AUTORADIOBUTTON)
      group.push_back(sibling);
  }
  return group;
}

void ButtonWidget::Click() {
  const Window* record = LookUpWindow(Handle());
  if (record == nullptr) return;
  if (TypeOf(Style()) == BS_AUTORADIOBUTTON) {
    // The group's checks are settled before WM_COMMAND is sent, so the parent's handler already
    // reads the new state through BM_GETCHECK.
    for (HWND member : RadioGroup(record->handle))
      if (ButtonWidget* other = ButtonOf(member)) other->SetChecked(member == record->handle);
  }
  SendFromEventHandler(record->parent, WM_COMMAND,
                       MAKEWPARAM(static_cast<WORD>(record->id), BN_CLICKED),
                       reinterpret_cast<LPARAM>(record->handle));
}

void ButtonWidget::PaintByDialog(QPainter& painter) {
  const Window* record = LookUpWindow(Handle());
  if (record == nullptr) return;
  const qreal ratio = devicePixelRatioF();
  // The image is rebuilt at device pixels on every paint: an 80×24 button at ratio 1.5 gets 120×36
  // pixels, while the dialog draws in the 80×24 logical units given in rcItem.
  surface->image = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
  surface->image.setDevicePixelRatio(ratio);
  surface->image.fill(SurfaceGround());
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(record->id);
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = (pressed_ ? ODS_SELECTED : 0) | (hasFocus() ? ODS_FOCUS : 0);
  item.hwndItem = record->handle;
  item.hDC = CreateSurfaceDC(surface.get());
  // The context comes with the button's font selected, as WM_SETFONT gave it.
  if (FontHandle() != nullptr) SelectObject(item.hDC, FontHandle());
  item.rcItem = RECT{0, 0, width(), height()};
  SendFromEventHandler(record->parent, WM_DRAWITEM, static_cast<WPARAM>(record->id),
                       reinterpret_cast<LPARAM>(&item));
  // The context lives only for this WM_DRAWITEM; the dialog must not keep hDC afterwards.
  DestroySurfaceDC(item.hDC);
  painter.drawImage(QPoint(0, 0), surface->image);
}

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ButtonWidget* button = ButtonOf(window);
  if (button == nullptr) return DefControlProc(window, message, wParam, lParam);
  switch (message) {
    case BM_GETCHECK: return button->Checked() ? BST_CHECKED : BST_UNCHECKED;
    // Any value other than BST_CHECKED, BST_INDETERMINATE included, unchecks.
    case BM_SETCHECK: button->SetChecked(wParam == BST_CHECKED); return 0;
    default: return DefControlProc(window, message, wParam, lParam);
  }
}
}  // namespace

HWND CreateButtonControl(const ControlSetup& setup) {
  auto* widget = new ButtonWidget(setup.layout.style);
  // The surface is taken before AddControl, which deletes the widget when it fails.
  const std::shared_ptr<Surface> surface = widget->surface;
  HWND button = AddControl(setup, u"BUTTON", ButtonProc, widget, setup.area.size());
  // GetDC on the button measures in a context of its own.
  if (Window* record = LookUpWindow(button)) record->surface = surface;
  return button;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND button = GetDlgItem(dialog, id);
  if (ButtonOf(button) == nullptr) return FALSE;
  SendMessageW(button, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  // An id with no control yields 0, which reads as BST_UNCHECKED.
  return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}
