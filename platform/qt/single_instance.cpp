// One running instance per user: a process that finds no window of a class
// becomes the one that others find, through a local socket in the user's
// runtime directory. The instance holds a lock file for its whole life, so
// two starts never both run and a crash (the kernel drops the lock) leaves
// nothing that blocks the next start; only the lock's holder removes a
// socket file.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <map>
#include <vector>

#include "platform/qt/strings.h"
#include "platform/qt/window_internal.h"

namespace {
enum Request : quint8 { kFind = 1, kForeground, kParent, kVisible, kActivate, kSend, kToken };

constexpr quint32 kLargestFrame = 1024;  // requests and replies are tiny
constexpr int kHandOverMs = 10000;  // for the running instance to answer
constexpr int kRetryMs = 50;
constexpr UINT kCloseReaderMessage = 1023;

struct InstancePaths {
  QString socket;
  QString lock;
};

// "Kestro (Vowels)" -> <runtime dir>/kestro-vowels.socket and .lock
InstancePaths PathsFor(const QString& className) {
  const QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (directory.isEmpty()) return {};
  QString slug;
  for (const QChar c : className.toLower()) {
    if (c.isLetterOrNumber() && c.unicode() < 128)
      slug += c;
    else if (!slug.isEmpty() && !slug.endsWith(QLatin1Char('-')))
      slug += QLatin1Char('-');
  }
  while (slug.endsWith(QLatin1Char('-'))) slug.chop(1);
  if (slug.isEmpty()) slug = QStringLiteral("window");
  return {directory + QLatin1Char('/') + slug + QStringLiteral(".socket"),
          directory + QLatin1Char('/') + slug + QStringLiteral(".lock")};
}

// An exclusive lock on a file, held until the process ends.
enum class LockResult { Taken, Busy, Unavailable };

LockResult TakeLock(const QString& path, int* descriptor) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return LockResult::Unavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    *descriptor = fd;
    return LockResult::Taken;
  }
  const bool busy = errno == EWOULDBLOCK;
  ::close(fd);
  return busy ? LockResult::Busy : LockResult::Unavailable;
}

bool PeerIsThisUser(qintptr descriptor) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  return ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials,
                      &length) == 0 &&
         credentials.uid == ::getuid();
}

QByteArray Framed(const QByteArray& payload) {
  QByteArray frame;
  QDataStream out(&frame, QIODevice::WriteOnly);
  out << static_cast<quint32>(payload.size());
  frame += payload;
  return frame;
}

template <typename... Values>
QByteArray Payload(const Values&... values) {
  QByteArray payload;
  QDataStream out(&payload, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_0);
  (out << ... << values);
  return payload;
}

// Takes one whole frame from the socket's buffer. False when none is
// complete yet; `tooLarge` when the peer breaks the size limit.
bool TakeFrame(QLocalSocket& socket, QByteArray* payload, bool* tooLarge) {
  *tooLarge = false;
  if (socket.bytesAvailable() < 4) return false;
  quint32 length = 0;
  QDataStream(socket.peek(4)) >> length;
  if (length > kLargestFrame) {
    *tooLarge = true;
    return false;
  }
  if (socket.bytesAvailable() < 4 + static_cast<qint64>(length)) return false;
  socket.read(4);
  *payload = socket.read(length);
  return true;
}

bool AcceptedFromOutside(UINT message) {
  return message == WM_COMMAND || message == WM_CLOSE || message == WM_HELP ||
         message == kCloseReaderMessage;
}

quint64 IdOf(HWND window) { return static_cast<quint64>(reinterpret_cast<std::uintptr_t>(window)); }

// A local top-level window by the id a peer was given, or NULL.
HWND LocalTopLevel(quint64 id) {
  HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id));
  const Window* record = LookUpWindow(window);
  return record != nullptr && record->kind != WindowKind::Remote ? window : nullptr;
}

// --- The running instance's side ------------------------------------------

// A class this process is the instance of: it holds the lock from the
// look-up on (the descriptor stays open until the process ends) and serves
// from its first top-level window of that class.
struct Instance {
  std::u16string className;
  InstancePaths paths;
  int lock = -1;  // -1: no lock could be had; the process runs alone
  QLocalServer* server = nullptr;
};

std::vector<Instance> instances;

void Reply(QLocalSocket* socket, qint64 value) {
  if (socket == nullptr || socket->state() != QLocalSocket::ConnectedState) return;
  socket->write(Framed(Payload(value)));
  socket->flush();
}

// The activation token a second start handed over on this connection.
constexpr char kTokenProperty[] = "activationToken";

QString TokenOf(const QLocalSocket* socket) { return socket->property(kTokenProperty).toString(); }

void Serve(QLocalSocket* socket, const QByteArray& payload) {
  QDataStream in(payload);
  in.setVersion(QDataStream::Qt_6_0);
  quint8 request = 0;
  in >> request;
  if (request == kFind) {
    QString className, title;
    in >> className >> title;
    const std::u16string wantedClass = className.toStdU16String();
    const std::u16string wantedTitle = title.toStdU16String();
    return Reply(socket, static_cast<qint64>(IdOf(FindLocalWindow(
                             wantedClass.c_str(), title.isNull() ? nullptr : wantedTitle.c_str()))));
  }
  if (request == kForeground) return Reply(socket, static_cast<qint64>(IdOf(LocalForegroundWindow())));
  if (request == kToken) {
    QString token;
    in >> token;
    socket->setProperty(kTokenProperty, token);
    return Reply(socket, in.status() == QDataStream::Ok);
  }
  quint64 id = 0;
  in >> id;
  HWND window = LocalTopLevel(id);
  if (in.status() != QDataStream::Ok || window == nullptr) return Reply(socket, 0);
  switch (request) {
    case kParent: return Reply(socket, static_cast<qint64>(IdOf(GetParent(window))));
    case kVisible: return Reply(socket, IsWindowVisible(window));
    case kActivate:
      QueueLoopCall([window, token = TokenOf(socket)] {
        OfferActivationToken(token);
        SetForegroundWindow(window);
        OfferActivationToken(QString());
      });
      return Reply(socket, TRUE);
    case kSend: {
      quint32 message = 0;
      quint64 wParam = 0;
      in >> message >> wParam;
      if (in.status() != QDataStream::Ok || !AcceptedFromOutside(message)) return Reply(socket, 0);
      // Handled by the message loop; the sender waits for the result. The
      // reader may come to the front meanwhile (a box or dialog is open).
      OfferActivationToken(TokenOf(socket));
      DeliverFromOutside(window, message, static_cast<WPARAM>(wParam),
                         [socket = QPointer<QLocalSocket>(socket)](LRESULT result) {
                           OfferActivationToken(QString());
                           Reply(socket, static_cast<qint64>(result));
                         });
      return;
    }
    default: socket->abort();
  }
}

void ServeRequests(QLocalSocket* socket) {
  QByteArray payload;
  bool tooLarge = false;
  while (TakeFrame(*socket, &payload, &tooLarge)) Serve(socket, payload);
  if (tooLarge) socket->abort();
}

void AcceptPeers(QLocalServer* server) {
  while (QLocalSocket* peer = server->nextPendingConnection()) {
    QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    if (!PeerIsThisUser(peer->socketDescriptor())) {
      peer->abort();
      continue;
    }
    QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer] { ServeRequests(peer); });
    ServeRequests(peer);
  }
}

QLocalServer* Listen(const QString& path) {
  auto* server = new QLocalServer;
  server->setSocketOptions(QLocalServer::UserAccessOption);
  // Holding the lock, any socket file left is a dead instance's.
  if (!server->listen(path)) {
    QLocalServer::removeServer(path);
    if (!server->listen(path)) {
      delete server;
      return nullptr;
    }
  }
  QObject::connect(server, &QLocalServer::newConnection, server, [server] { AcceptPeers(server); });
  return server;
}

void StopServing(Instance& instance) {
  if (instance.server == nullptr) return;
  for (QLocalSocket* peer : instance.server->findChildren<QLocalSocket*>()) peer->abort();
  instance.server->close();  // removes the socket file
  delete instance.server;
  instance.server = nullptr;
}

void StopAllServices() {
  for (Instance& instance : instances) StopServing(instance);
}

Instance* InstanceOf(const std::u16string& className) {
  for (Instance& instance : instances)
    if (instance.className == className) return &instance;
  return nullptr;
}

// --- The second process's side --------------------------------------------

struct Connection {
  std::unique_ptr<QLocalSocket> socket;
  std::map<quint64, HWND> handles;  // remote ids already given a handle
};

std::vector<std::unique_ptr<Connection>> connections;
std::map<HWND, Connection*> connectionOf;
QDeadlineTimer handOverDeadline;  // for the questions before a command
QString handOverClass;  // the class whose instance is asked

int MillisecondsLeft(const QDeadlineTimer& deadline) {
  return static_cast<int>(std::max<qint64>(0, deadline.remainingTime()));
}

[[noreturn]] void GiveUpUnanswered() {
  const QString line =
      LocalText(u"%1 is already running and does not answer; not starting another.")
          .arg(handOverClass);
  std::fprintf(stderr, "%s\n", line.toUtf8().constData());
  std::fflush(stderr);
  ::_exit(1);
}

// Connects to a running instance; NULL when nobody listens (yet).
std::unique_ptr<QLocalSocket> Connect(const QString& path, const QDeadlineTimer& deadline) {
  auto socket = std::make_unique<QLocalSocket>();
  socket->connectToServer(path);
  if (socket->waitForConnected(MillisecondsLeft(deadline)) &&
      PeerIsThisUser(socket->socketDescriptor()))
    return socket;
  return nullptr;
}

enum class Answer { Given, Gone, Late };

// Sends a request and waits for its reply until the deadline (forever
// when it is Forever).
Answer Ask(Connection& connection, const QByteArray& request, const QDeadlineTimer& deadline,
           qint64* result) {
  QLocalSocket& socket = *connection.socket;
  if (socket.state() != QLocalSocket::ConnectedState) return Answer::Gone;
  socket.write(Framed(request));
  QByteArray payload;
  bool tooLarge = false;
  while (!TakeFrame(socket, &payload, &tooLarge)) {
    if (tooLarge) return Answer::Gone;
    const int wait = deadline.isForever() ? -1 : MillisecondsLeft(deadline);
    if (!socket.waitForReadyRead(wait))
      return socket.state() == QLocalSocket::ConnectedState ? Answer::Late : Answer::Gone;
  }
  QDataStream in(payload);
  in.setVersion(QDataStream::Qt_6_0);
  in >> *result;
  return in.status() == QDataStream::Ok ? Answer::Given : Answer::Gone;
}

// A question of the hand-over: an instance that does not answer in time
// ends this process.
qint64 AskInTime(Connection& connection, const QByteArray& request) {
  qint64 result = 0;
  const Answer answer = Ask(connection, request, handOverDeadline, &result);
  if (answer == Answer::Late) GiveUpUnanswered();
  return answer == Answer::Given ? result : 0;
}

// Hands the running instance the activation token this start's launcher
// gave it (Wayland: XDG_ACTIVATION_TOKEN), so that it can come to the front;
// this process shows no window to use it for.
void HandOverActivationToken(Connection& connection) {
  const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
  if (token.isEmpty()) return;
  qunsetenv("XDG_ACTIVATION_TOKEN");
  AskInTime(connection, Payload(quint8{kToken}, token));
}

HWND HandleFor(Connection& connection, qint64 id) {
  if (id == 0) return nullptr;
  const auto known = connection.handles.find(static_cast<quint64>(id));
  if (known != connection.handles.end()) return known->second;
  auto record = std::make_unique<Window>();
  record->kind = WindowKind::Remote;
  record->remoteId = static_cast<quint64>(id);
  HWND handle = AddWindow(std::move(record));
  connection.handles.emplace(static_cast<quint64>(id), handle);
  connectionOf.emplace(handle, &connection);
  return handle;
}

qint64 AskAbout(const Window& record, const QByteArray& request) {
  const auto found = connectionOf.find(record.handle);
  if (found == connectionOf.end()) return 0;
  return AskInTime(*found->second, request);
}

// Asks the lock's holder for its window until the deadline: it may still
// be starting (not listening yet, or no window yet). NULL when the lock
// came free meanwhile (the holder ended) and this process took it.
HWND FindHoldersWindow(const QString& className, const QString& title, InstancePaths& paths) {
  for (;;) {
    int lock = -1;
    if (TakeLock(paths.lock, &lock) != LockResult::Busy) {
      instances.push_back(Instance{className.toStdU16String(), paths, lock});
      return nullptr;
    }
    if (std::unique_ptr<QLocalSocket> socket = Connect(paths.socket, handOverDeadline)) {
      auto connection = std::make_unique<Connection>();
      connection->socket = std::move(socket);
      qint64 id = 0;
      if (Ask(*connection, Payload(quint8{kFind}, className, title), handOverDeadline, &id) ==
              Answer::Given &&
          id != 0) {
        connections.push_back(std::move(connection));
        HandOverActivationToken(*connections.back());
        return HandleFor(*connections.back(), id);
      }
    }
    if (handOverDeadline.hasExpired()) GiveUpUnanswered();
    QThread::msleep(kRetryMs);
  }
}
}  // namespace

HWND FindRemoteWindow(LPCWSTR className, LPCWSTR title) {
  if (className == nullptr || IS_INTRESOURCE(className) || QCoreApplication::instance() == nullptr)
    return nullptr;
  const QString wanted = ToQString(className);
  if (InstanceOf(wanted.toStdU16String()) != nullptr) return nullptr;
  InstancePaths paths = PathsFor(wanted);
  if (paths.socket.isEmpty()) return nullptr;  // no runtime folder: nobody to find
  static const bool cleanUpRegistered = [] {
    qAddPostRoutine(StopAllServices);
    return true;
  }();
  (void)cleanUpRegistered;
  int lock = -1;
  switch (TakeLock(paths.lock, &lock)) {
    case LockResult::Taken:  // none runs: this process becomes the instance
    case LockResult::Unavailable:  // no lock can be had: run alone
      instances.push_back(Instance{wanted.toStdU16String(), paths, lock});
      return nullptr;
    case LockResult::Busy: break;
  }
  handOverDeadline = QDeadlineTimer(kHandOverMs);
  handOverClass = wanted;
  return FindHoldersWindow(wanted, title == nullptr ? QString() : ToQString(title), paths);
}

void NoteTopLevelCreated(const Window& record) {
  Instance* instance = InstanceOf(record.className);
  if (instance == nullptr || instance->server != nullptr) return;
  instance->server = Listen(instance->paths.socket);
}

void NoteTopLevelDestroyed(const Window& record) {
  Instance* instance = InstanceOf(record.className);
  if (instance == nullptr || FindLocalWindow(record.className.c_str(), nullptr) != nullptr) return;
  StopServing(*instance);
}

HWND RemoteForegroundWindow() {
  for (const std::unique_ptr<Connection>& connection : connections) {
    const qint64 id = AskInTime(*connection, Payload(quint8{kForeground}));
    if (id != 0) return HandleFor(*connection, id);
  }
  return nullptr;
}

HWND RemoteParent(const Window& record) {
  const qint64 id = AskAbout(record, Payload(quint8{kParent}, quint64{record.remoteId}));
  const auto found = connectionOf.find(record.handle);
  return found != connectionOf.end() ? HandleFor(*found->second, id) : nullptr;
}

LRESULT RemoteSendMessage(const Window& record, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto found = connectionOf.find(record.handle);
  if (lParam != 0 || !AcceptedFromOutside(message) || found == connectionOf.end()) return 0;
  const QByteArray request = Payload(quint8{kSend}, quint64{record.remoteId},
                                     quint32{message}, quint64{wParam});
  // As long as the handling takes (a dialog stays open as long as the user
  // likes); 0 when the instance ends meanwhile.
  qint64 result = 0;
  if (Ask(*found->second, request, QDeadlineTimer(QDeadlineTimer::Forever), &result) !=
      Answer::Given)
    return 0;
  return static_cast<LRESULT>(result);
}

BOOL RemoteSetForeground(const Window& record) {
  return AskAbout(record, Payload(quint8{kActivate}, quint64{record.remoteId})) != 0;
}

BOOL RemoteIsVisible(const Window& record) {
  return AskAbout(record, Payload(quint8{kVisible}, quint64{record.remoteId})) != 0;
}
