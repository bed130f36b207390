/*
 * Applies the handheld shell's dialog set-up and, in full-screen mode, moves the dialog to the top
 * of the screen.
 */
#include "dialogs/pocket_dialog.h"

#include "app/app_state.h"
#include "platform/window.h"

void InitPocketDialog(HWND dialog, DWORD flags) {
  SHINITDLGINFO info{};
  info.dwMask = SHIDIM_FLAGS;
  info.hDlg = dialog;
  info.dwFlags = flags | (FullScreen == 0 ? SHIDIF_DONEBUTTON : 0);
  SHInitDialog(&info);
  if (FullScreen == 0) return;
  RECT area{};
  GetWindowRect(dialog, &area);
  MoveWindow(dialog, area.left, 0, area.right, area.bottom, FALSE);
}
