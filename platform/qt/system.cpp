#include "platform/system.h"

#include <QApplication>
#include <QFileInfo>
#include <QString>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "platform/qt/accessibility.h"
#include "platform/qt/general_font.h"
#include "platform/qt/language_internal.h"
#include "platform/qt/strings.h"

namespace {
// The arguments after the program name, joined by single spaces.
std::u16string CommandLine(int argc, char** argv) {
  QString line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += QLatin1Char(' ');
    line += QString::fromLocal8Bit(argv[i]);
  }
  return line.toStdU16String();
}

constexpr int kShowNormal = 1;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// A connection to a remote X server that takes longer than this counts as
// unreachable.
constexpr int kConnectSeconds = 5;

bool Connects(int family, const sockaddr* address, socklen_t length) {
  const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const timeval limit{kConnectSeconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  const bool connected = connect(fd, address, length) == 0;
  close(fd);
  return connected;
}

// Whether the kernel lists a listening local socket of that name (abstract
// names with a leading "@") in /proc/net/unix. Asking it costs the X server
// nothing, where a trial connection it has to accept and tear down delays
// the toolkit's own connection that follows (by 20-40 ms under Xvfb).
bool LocalSocketListening(const std::string& name) {
  constexpr unsigned long kAcceptsConnections = 0x10000;  // __SO_ACCEPTCON
  std::ifstream sockets("/proc/net/unix");
  std::string line;
  std::getline(sockets, line);  // the heading
  while (std::getline(sockets, line)) {
    const auto space = line.rfind(' ');
    if (space == std::string::npos || line.compare(space + 1, std::string::npos, name) != 0)
      continue;
    unsigned long flags = 0;
    if (std::sscanf(line.c_str(), "%*s %*s %*s %lx", &flags) == 1 &&
        (flags & kAcceptsConnections) != 0)
      return true;
  }
  return false;
}

bool LocalSocketAnswers(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;  // an abstract name starts with a zero byte
  if (path.size() + offset >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() +
                                             (abstract ? 0 : 1));
  return Connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length);
}

bool TcpAnswers(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
  bool answered = false;
  for (addrinfo* a = found; a != nullptr && !answered; a = a->ai_next)
    answered = Connects(a->ai_family, a->ai_addr, a->ai_addrlen);
  freeaddrinfo(found);
  return answered;
}

// Whether an X server listens where `display` ([host]:number[.screen])
// says: the local socket of that number, or TCP port 6000 + number on the
// host.
bool XServerAnswers(const std::string& display) {
  std::string name = display;
  if (const auto slash = name.find('/'); slash != std::string::npos) name = name.substr(slash + 1);
  const auto colon = name.rfind(':');
  if (colon == std::string::npos) return false;
  const std::string host = name.substr(0, colon);
  const std::string rest = name.substr(colon + 1);
  const std::string number = rest.substr(0, rest.find('.'));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
  if (host.empty() || host == "unix") {
    const std::string path = "/tmp/.X11-unix/X" + number;
    // A server of another network namespace (a container sharing the socket
    // folder) is not listed: only then a trial connection.
    return LocalSocketListening("@" + path) || LocalSocketListening(path) ||
           LocalSocketAnswers(path, true) || LocalSocketAnswers(path, false);
  }
  return TcpAnswers(host, 6000 + std::stoi(number));
}

// Why the toolkit could not show a window, in one line, or nothing when the
// display looks usable. Qt ends the process with a trace of its own when it
// cannot reach its display, so the reader checks first. Platforms that need
// no display (QT_QPA_PLATFORM=offscreen and the like) pass.
std::optional<std::string> DisplayProblem() {
  const std::string platform = Environment("QT_QPA_PLATFORM");
  const std::string x = Environment("DISPLAY");
  const std::string wayland = Environment("WAYLAND_DISPLAY");
  const bool wantsX = platform.empty() ? wayland.empty() : platform.rfind("xcb", 0) == 0;
  const bool wantsWayland = platform.rfind("wayland", 0) == 0;
  if (wantsWayland && wayland.empty())
    return LocalText(u"no Wayland display to show the reader on (WAYLAND_DISPLAY is not set)")
        .toStdString();
  if (!wantsX) return std::nullopt;
  if (x.empty())
    return LocalText(
               u"no display to show the reader on (neither DISPLAY nor WAYLAND_DISPLAY is set)")
        .toStdString();
  if (!XServerAnswers(x))
    return LocalText(u"cannot reach the X server of display %1")
        .arg(QString::fromStdString(x))
        .toStdString();
  return std::nullopt;
}

void (*abruptEndHandler)() = nullptr;
bool winMainRunning = false;

// At exit(): the toolkit ends the process this way when the display's
// connection breaks.
void RunAbruptEndHandler() {
  if (!winMainRunning || abruptEndHandler == nullptr) return;
  void (*handler)() = abruptEndHandler;
  abruptEndHandler = nullptr;
  handler();
}
}  // namespace

void SetAbruptEndHandler(void (*handler)()) { abruptEndHandler = handler; }

int RunWinMain(int argc, char** argv, WinMainFunction winMain) {
  if (const std::optional<std::string> problem = DisplayProblem()) {
    std::fprintf(stderr, "kestro: %s\n", problem->c_str());
    return 1;
  }
  QApplication application(argc, argv);
  UseInstalledGeneralFamily();
  // The program ends through its own message loop, not when a window closes.
  QApplication::setQuitOnLastWindowClosed(false);
  ApplyUILanguageToToolkit();
  InstallAccessibility();
  std::u16string commandLine = CommandLine(argc, argv);
  static int moduleTag;
  auto instance = reinterpret_cast<HINSTANCE>(&moduleTag);
  std::atexit(RunAbruptEndHandler);
  winMainRunning = true;
  const int exitCode = winMain(instance, nullptr, commandLine.data(), kShowNormal);
  winMainRunning = false;
  return exitCode;
}

DWORD GetModuleFileNameW(HMODULE, LPWSTR path, DWORD size) {
  const QString file = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  if (path == nullptr || size == 0 || file.isEmpty()) return 0;
  const auto length = static_cast<DWORD>(std::min<qsizetype>(file.size(), size - 1));
  std::copy_n(file.utf16(), length, path);
  path[length] = 0;
  return length == static_cast<DWORD>(file.size()) ? length : size;
}

void EnsureGuiToolkit() {
  if (QCoreApplication::instance() != nullptr) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "kestro";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
  ApplyUILanguageToToolkit();
  InstallAccessibility();
}

void ExitProcess(UINT code) {
  winMainRunning = false;  // the program's own end
  std::exit(static_cast<int>(code));
}
