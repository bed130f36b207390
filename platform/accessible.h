// What a screen reader learns of a window that draws its own content.
//
// The layer shows every window, control, menu and bar to the desktop's
// accessibility service by itself. Only a window that paints its client area
// knows what is drawn there: the layer asks its procedure with WM_GETOBJECT,
// whenever a screen reader wants to know, and the window tells what changed
// with NotifyWinEvent.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// What the client area is to a screen reader.
enum class AccessibleRole {
  None,      // a plain area (the default)
  Document,  // read-only text: `text`, `lineStarts`, `characterRects`, `caret`
  List,      // rows: `items`, the one with the focus `focusedItem`
  Link,      // an owner-drawn button that opens `name` (pressing it clicks it)
  Label,     // a control that only shows its text (a sample): a label named `name`
};

// What an item is: a row of a list, or a key of an on-screen keyboard (a
// button). Pressing either is a click at the middle of its rectangle.
enum class AccessibleItemKind { Row, Key };

// One row of a list, or one key.
struct ACCESSIBLEITEM {
  AccessibleItemKind kind = AccessibleItemKind::Row;
  std::u16string name;
  RECT rect{};            // where it is drawn (client coordinates); empty: not on screen
  int level = 1;          // 1 for the outermost rows
  bool expandable = false;  // a group that opens and closes
  bool expanded = false;
};

struct ACCESSIBLEINFO {
  AccessibleRole role = AccessibleRole::None;
  std::u16string name;
  // A document's text in reading order, its drawn lines joined by '\n'.
  std::u16string text;
  // Where each drawn line starts in `text`, in order (the first is 0).
  std::vector<int> lineStarts;
  // For each code unit of `text`, where it is drawn (client coordinates);
  // an empty rectangle for a unit not on screen.
  std::vector<RECT> characterRects;
  // The caret's position in `text`.
  int caret = 0;
  // A list's rows, in order, and the one with the focus (-1: none); or, in
  // any other client area, its keys (after its controls).
  std::vector<ACCESSIBLEITEM> items;
  int focusedItem = -1;
};

// Sent by the layer to a window with a client area (wParam 0), and to a
// dialog about its owner-drawn button, list box or edit control (wParam: the
// control's id): a list box is a List named `name`, an edit control a Label
// or, by default, an editable text. lParam: an ACCESSIBLEINFO* to fill. TRUE
// when filled; the default (DefWindowProcW) answers FALSE: a plain area named
// by the window's title, a button named by its text, an unnamed list.
inline constexpr UINT WM_GETOBJECT = 0x003D;

// Events a window reports about its client area (idObject OBJID_CLIENT or
// OBJID_CARET; idChild CHILDID_SELF, or a list's row counted from 1).
inline constexpr DWORD EVENT_OBJECT_FOCUS = 0x8005;           // new content; see below
inline constexpr DWORD EVENT_OBJECT_LOCATIONCHANGE = 0x800B;  // with OBJID_CARET: the caret moved
inline constexpr LONG OBJID_CLIENT = -4;
inline constexpr LONG OBJID_CARET = -8;
inline constexpr LONG CHILDID_SELF = 0;

// Tells the desktop's screen reader what changed in a window's client area
// (the layer then asks again with WM_GETOBJECT):
// - EVENT_OBJECT_LOCATIONCHANGE with OBJID_CARET: the caret moved (a page
//   turned); the reader speaks the line at the caret.
// - EVENT_OBJECT_FOCUS with OBJID_CLIENT and idChild n > 0: row n - 1 of a
//   list has the focus now.
// - EVENT_OBJECT_FOCUS with OBJID_CLIENT and CHILDID_SELF: the client area shows a new
//   document (another Article); when it has the keyboard focus, the reader
//   hears it as a new document getting the focus, with its name and the
//   line at the caret.
// Nothing happens for an unknown window or another event.
void NotifyWinEvent(DWORD event, HWND window, LONG idObject, LONG idChild);
