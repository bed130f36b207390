// Shell execution: web addresses go to the desktop's browser.
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <cstdint>

#include "platform/qt/strings.h"
#include "platform/shell.h"

namespace {
ShellOpenHook shellOpenHook = nullptr;

bool IsOpenVerb(LPCWSTR verb) {
  return verb == nullptr ||
         ToQString(verb).compare(QStringLiteral("open"), Qt::CaseInsensitive) == 0;
}

// Only web addresses are opened: the reader hands the shell nothing else.
bool IsWebAddress(const QUrl& url) {
  return url.isValid() && !url.host().isEmpty() &&
         (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https"));
}

BOOL OpenOnDesktop(const QUrl& url) {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return FALSE;
  return QDesktopServices::openUrl(url) ? TRUE : FALSE;
}

HINSTANCE ResultCode(BOOL opened) {
  const std::intptr_t code = opened ? 42 : SE_ERR_NOASSOC;
  return reinterpret_cast<HINSTANCE>(code);
}
}  // namespace

void SetShellOpenHook(ShellOpenHook hook) { shellOpenHook = hook; }

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info) {
  if (info == nullptr || info->cbSize != sizeof(SHELLEXECUTEINFOW)) return FALSE;
  BOOL opened = FALSE;
  const QUrl url(ToQString(info->lpFile), QUrl::StrictMode);
  if (info->lpFile != nullptr && IsOpenVerb(info->lpVerb) && IsWebAddress(url))
    opened =
        shellOpenHook != nullptr ? shellOpenHook(info->hwnd, info->lpFile) : OpenOnDesktop(url);
  info->hInstApp = ResultCode(opened);
  return opened;
}
