// The layer's part in accessibility (implementation only): what the toolkit
// cannot know by itself about the windows the layer makes.
#pragma once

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
