/*
 * Runs the About box modally and handles its messages. On WM_INITDIALOG the owner-drawn link
 * button gets a font made from its own, which is kept in AboutLinkFont. WM_DRAWITEM paints the
 * link text in the colour scheme's link colour, a click on the link opens the maker's site while
 * the box stays open, and WM_GETOBJECT describes the link to a screen reader. The font is deleted
 * when OK or Cancel ends the box, or on WM_DESTROY when the box is ended another way.
 */
#include "dialogs/about_dialog.h"

#include "dialogs/about_link.h"
#include "dialogs/open_url.h"
#include "platform/accessible.h"
#include "platform/button.h"
#include "platform/colour_scheme.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "text/colours.h"

namespace {
constexpr int kLinkTextCapacity = 101;  // at most 100 characters

void ReleaseLinkFont() {
  if (AboutLinkFont != nullptr) DeleteObject(AboutLinkFont);
  // Cleared so that a second release, when WM_DESTROY follows OK or Cancel, deletes nothing.
  AboutLinkFont = nullptr;
}

INT_PTR Command(HWND dialog, WPARAM wParam) {
  switch (LOWORD(wParam)) {
    case IDOK:
    case IDCANCEL:
      EndDialog(dialog, LOWORD(wParam));
      ReleaseLinkFont();
      return TRUE;
    // FALSE: the box stays open after the site is opened.
    case kAboutLinkButton: OpenMakerSite(GetDlgItem(dialog, kAboutLinkButton)); return FALSE;
    default: return FALSE;
  }
}
// A screen reader meets the owner-drawn link as a link named by its text.
INT_PTR DescribeLink(HWND dialog, WPARAM control, ACCESSIBLEINFO* info) {
  if (control != kAboutLinkButton || info == nullptr) return FALSE;
  WCHAR text[kLinkTextCapacity] = {};
  GetWindowTextW(GetDlgItem(dialog, kAboutLinkButton), text, kLinkTextCapacity);
  info->role = AccessibleRole::Link;
  info->name = text;
  return TRUE;
}
}  // namespace

INT_PTR ShowAboutBox(HINSTANCE instance, HWND owner) {
  return DialogBoxParamW(instance, MAKEINTRESOURCEW(kAboutDialogTemplate), owner, AboutDialogProc,
                         0);
}

INT_PTR AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: AboutLinkFont = InitLink(dialog); return FALSE;
    case WM_DRAWITEM:
      DrawLink(dialog, static_cast<int>(wParam), reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return FALSE;
    case WM_COMMAND: return Command(dialog, wParam);
    case WM_GETOBJECT: return DescribeLink(dialog, wParam, reinterpret_cast<ACCESSIBLEINFO*>(lParam));
    // A box ended from outside (the reader closing) gets no IDOK or
    // IDCANCEL; its font goes here then.
    case WM_DESTROY: ReleaseLinkFont(); return FALSE;
    default: return FALSE;
  }
}

HFONT InitLink(HWND dialog) {
  HWND link = GetDlgItem(dialog, kAboutLinkButton);
  HDC dc = GetDC(link);
  LOGFONTW description{};
  GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(link, WM_GETFONT, 0, 0)), sizeof description,
             &description);
  // Only an empty face or a zero height is replaced; underline and weight are always set.
  PrepareLinkFont(description, GetDeviceCaps(dc, LOGPIXELSY));
  HFONT font = CreateFontIndirectW(&description);
  if (font != nullptr) {
    SelectObject(dc, font);
    WCHAR text[kLinkTextCapacity] = {};
    const int length = GetWindowTextW(link, text, kLinkTextCapacity);
    SendMessageW(link, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SIZE extent{};
    // The font is selected into the button's DC first, so the extent is measured in the link font
    // rather than the button's old one.
    GetTextExtentExPointW(dc, text, length, 0, nullptr, nullptr, &extent);
    // The text's extent plus an edge on each side: text of 80 by 13 with 2-pixel edges gives an 84
    // by 17 button.
    SetWindowPos(link, nullptr, 0, 0, extent.cx + 2 * GetSystemMetrics(SM_CXEDGE),
                 extent.cy + 2 * GetSystemMetrics(SM_CYEDGE),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
  }
  ReleaseDC(link, dc);
  return font;
}

void DrawLink(HWND dialog, int controlId, const DRAWITEMSTRUCT* item) {
  if (item == nullptr) return;
  WCHAR text[kLinkTextCapacity] = {};
  const UINT length = GetDlgItemTextW(dialog, controlId, text, kLinkTextCapacity);
  SetTextColor(item->hDC, CurrentColours().Link);
  SetBkMode(item->hDC, TRANSPARENT);
  SetBkColor(item->hDC, GetSysColor(COLOR_WINDOW));
  // Offset by half an edge and clipped to the button, drawn the same way whatever the item's
  // state.
  ExtTextOutW(item->hDC, GetSystemMetrics(SM_CXEDGE) / 2, 0, ETO_CLIPPED, &item->rcItem, text,
              length, nullptr);
}
