// The layer's part in accessibility (implementation only): what the toolkit
// cannot know by itself about the windows the layer makes.
#pragma once

#include "platform/accessible.h"

// Installs the accessible interface of client areas (accessible_client.cpp).
// Call once the application object exists: an interface for a widget the
// toolkit already knows is only used when installed after it.
void InstallAccessibility();

class QAccessibleInterface;
class QObject;
class QWidget;

// The accessible interface of an edit control, or NULL for another object
// (accessible_edit.cpp).
QAccessibleInterface* MakeEditAccessible(QObject* object);
// Tells the screen reader an edit control's text or caret changed.
void AnnounceEditChanged(QWidget* edit);
// The accessible interface of a button or static control, or NULL for
// another object (accessible_controls.cpp).
QAccessibleInterface* MakeControlAccessible(QObject* object);
// What the dialog says of its control (WM_GETOBJECT with the control's id);
// an empty description when it says nothing (accessible_controls.cpp).
ACCESSIBLEINFO DescribeControl(HWND control);
// Names a view the toolkit shows to a screen reader by itself (a list box's
// list) as the dialog names its control.
void NameAsDescribed(QWidget* view, HWND control);
// Drops the interface the toolkit made for a control before the layer knew
// it, so that the next one comes from the layer's factories.
void RenewAccessible(QWidget* control);
