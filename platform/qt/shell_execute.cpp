// Shell execution: web addresses go to the desktop's browser.
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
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

// xdg-open tells by its exit status whether it found a program for the
// address; a browser it starts in its place keeps it running, so an answer
// that does not come within this time counts as opened.
constexpr int kOpenerAnswerMs = 3000;

// Through xdg-open when it is installed (QDesktopServices would only tell
// whether xdg-open started), else through the toolkit's own search for a
// browser. False when nothing could open the address.
BOOL OpenOnDesktop(const QUrl& url) {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return FALSE;
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) return QDesktopServices::openUrl(url) ? TRUE : FALSE;
  auto* process = new QProcess;
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->start(opener, {url.toString(QUrl::FullyEncoded)});
  if (!process->waitForStarted()) {
    delete process;
    return FALSE;
  }
  if (process->waitForFinished(kOpenerAnswerMs)) {
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return opened ? TRUE : FALSE;
  }
  QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  return TRUE;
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
