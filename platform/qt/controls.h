// What the dialog controls share (implementation only): the widget every
// control kind derives from, with its font and the keys it leaves to the
// dialog, and the table of kinds by class name.
//
// A new kind of control is a file of its own (a ControlWidget subclass, its
// window procedure, which hands what it does not handle to
// DefControlProc, and a factory) plus one row in the table in controls.cpp.
#pragma once

#include <QFont>
#include <QWidget>

#include "platform/dialog_template.h"
#include "platform/qt/window_internal.h"

class QKeyEvent;

// What a factory gets: the dialog, the control's template, its rectangle in
// the dialog's client area (logical pixels) and the dialog's font.
struct ControlSetup {
  HWND dialog;
  const DialogControlTemplate& layout;
  QRect area;
  QFont font;
};

class ControlWidget : public QWidget {
 public:
  ControlWidget(QWidget* parent, DWORD style);

  HWND Handle() const { return WindowOfWidget(this); }
  DWORD Style() const { return style_; }
  // The dialog's font, which the control draws in until WM_SETFONT.
  void SetDialogFont(const QFont& font);
  // WM_SETFONT: the control draws in the font's copy from now on (the
  // handle may be deleted while the control lives); NULL: the dialog's.
  void SetFontHandle(HFONT font, bool redraw);
  // WM_GETFONT: the font the control draws in, its own or its dialog's.
  HFONT FontHandle() const { return fontHandle_ != nullptr ? fontHandle_ : dialogFontHandle_; }
  // SetFocus gave the control the focus while its window is not active:
  // the toolkit's focus event comes only once the window is, but the
  // control must react now, as a focus change does at once on the handheld.
  virtual void FocusGivenEarly() {}

 protected:
  // Enter and Escape go to the dialog as its keys; true when `event` was one.
  bool PassDialogKey(QKeyEvent* event);
  // Tab and Shift+Tab move the focus between the dialog's tab stops.
  bool focusNextPrevChild(bool next) override;

 private:
  DWORD style_;
  HFONT fontHandle_ = nullptr;
  QFont dialogFont_;
  HFONT dialogFontHandle_ = nullptr;
};

// The control a handle stands for, or NULL.
ControlWidget* ControlOf(HWND window);
// Registers `widget` as the control of `setup` with the procedure `proc`,
// at the template's place with that size, shown when its style has
// WS_VISIBLE. NULL (and the widget deleted) when it cannot be made.
HWND AddControl(const ControlSetup& setup, const char16_t* className, WNDPROC proc,
                ControlWidget* widget, QSize size);
// What every control does with the messages its own procedure leaves:
// WM_SETFONT, WM_GETFONT, then DefWindowProcW.
LRESULT DefControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Right to left (a Hebrew interface) a dialog is mirrored: a control's x,
// from the template or from MoveWindow, is measured from the right edge of
// the client area to the control's right edge. Converts a control's place
// as the dialog gives it into the widget's geometry, and back.
QRect MirroredPlace(const QWidget* control, const QRect& place);
// A click in a dialog's client area as its procedure sees it. Pictures
// (SS_BITMAP) are mirrored in place but not flipped, so a click on one is
// reported at the same spot of the picture where the procedure put it;
// elsewhere the point is the same.
QPointF PointAsPlaced(const QWidget* client, QPointF point);

// Makes the controls of a new dialog from its template.
void CreateDialogControls(HWND dialog, const DialogTemplate& layout, QSize baseUnits,
                          const QFont& font);
// Gives the focus to the dialog's first tab stop, or else to its client.
void FocusFirstTabStop(HWND dialog);

// The factories of the kinds (static_control.cpp, edit_control.cpp,
// listbox_control.cpp, button_control.cpp).
HWND CreateStaticControl(const ControlSetup& setup);
HWND CreateEditControl(const ControlSetup& setup);
HWND CreateListBoxControl(const ControlSetup& setup);
HWND CreateButtonControl(const ControlSetup& setup);
