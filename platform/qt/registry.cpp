// HKEY_CURRENT_USER in the settings file $XDG_CONFIG_HOME/Lumarith/registry.reg.
//
// The file is shared: a person may edit it while the reader runs, other
// programs keep their keys in it, and another reader may use it too. Reads
// come from the run's copy: the file as first read, with the run's own saved
// changes. Every save takes the lock, removes what killed saves left, reads
// the file as it stands, changes only the lines of what it writes and puts
// the result in place: a temporary file, written, synced and closed, renamed
// over the old one, then the folder synced. Each step is checked; on a
// failure the temporary file goes and the old file stays as it was.
//
// A file that cannot be read at all (no REGEDIT4 header, unreadable, too
// large) reads as no values; the save that first meets it renames it to
// registry.reg.damaged-<time> and starts a new file, so nothing is lost.
// Something that is not a regular file (a folder, a FIFO, a device) is
// never opened: it is moved aside at once, or the run saves nothing.
// Lines that are merely not understood stay where they are.
#include "platform/registry.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/qt/registry_file.h"
#include "platform/qt/strings.h"
#include "platform/registry_testing.h"

namespace {
// Far above any settings file of the reader; a larger file is not one.
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

// A save holds the lock for milliseconds; a lock held longer than this
// belongs to a process that hangs, and the save fails rather than wait on.
constexpr std::chrono::milliseconds kLockWait{2000};

// The temporary file of a save: the settings file's name and this, then six
// characters. Under the lock, any such file is what a killed save left.
constexpr char kTemporaryInfix[] = ".saving-";

struct Store {
  QString filePath;
  bool loaded = false;
  bool unsaveable = false;  // the path holds something that could not be moved aside
  RegistryKeys keys;        // as first read, with the run's saved changes
};
Store store;

// One change waiting for the save: a value, or (without one) a new key.
struct Change {
  QString path;
  std::optional<RegistryValue> value;
};
bool inTransaction = false;
std::vector<Change> pendingChanges;

QString lastFailure;  // the reason last reported; the same one is said once

SaveStep faultStep = SaveStep::CreateTemporary;
SaveFault fault = SaveFault::None;

struct OpenKey {
  QString path;
  bool writable;
};
std::map<std::uintptr_t, OpenKey> openKeys;
std::uintptr_t nextHandle = 0x1000;

QString SettingsFilePath() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty() || QDir::isRelativePath(config)) config = QDir::homePath() + "/.config";
  return config + "/Lumarith/registry.reg";
}

// True when something (a file, folder or link) has this name.
bool Occupied(const QString& path) {
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

void Report(const QString& line) { std::fprintf(stderr, "%s\n", line.toUtf8().constData()); }

QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// An error and, in brackets, what it befell.
QString FailureOf(const QString& error, LPCWSTR what) {
  return error + QStringLiteral(" (%1)").arg(LocalText(what));
}

// Says once why saves fail; false, for the caller to return.
bool SaveFailed(const QString& path, const QString& reason) {
  if (reason != lastFailure) {
    Report(LocalText(u"The settings could not be saved to %1: %2.").arg(path, reason));
  }
  lastFailure = reason;
  return false;
}

// Runs one system call of a save; false, with `failure` naming what failed
// and why, when it fails. A test may make it fail or kill the process.
bool Step(SaveStep step, LPCWSTR what, const std::function<int()>& call, QString& failure) {
  if (fault != SaveFault::None && step == faultStep) {
    if (fault == SaveFault::Kill) ::kill(::getpid(), SIGKILL);
    errno = EIO;
  } else if (call() >= 0) {
    return true;
  }
  failure = FailureOf(SystemError(errno), what);
  return false;
}

struct FileText {
  enum State { Read, Unreadable, NotAFile } state;
  QByteArray text;  // empty when there is no file
};

int ReadAll(int fd, QByteArray& text) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return static_cast<int>(got);
    text.append(buffer, got);
    if (text.size() > kMaxFileSize) return -1;
  }
}

// The file's text. Only a regular file is opened, and never for a read
// that could wait (a FIFO or a device could hold the start forever).
FileText ReadWholeFile(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat info {};
  if (::stat(name.constData(), &info) != 0) {
    return Occupied(path) ? FileText{FileText::NotAFile, {}} : FileText{FileText::Read, {}};
  }
  if (!S_ISREG(info.st_mode)) return {FileText::NotAFile, {}};
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {FileText::Unreadable, {}};
  FileText file{FileText::Read, {}};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    file.state = FileText::NotAFile;
  } else if (ReadAll(fd, file.text) != 0) {
    file.state = FileText::Unreadable;
  }
  ::close(fd);
  return file;
}

bool MakeFolder(const QString& path, QString& failure) {
  std::error_code error;
  std::filesystem::create_directories(QFile::encodeName(QFileInfo(path).path()).toStdString(),
                                      error);
  if (error) failure = FailureOf(QString::fromStdString(error.message()), u"the folder");
  return !error;
}

// Waits up to kLockWait for an exclusive flock on `fd`; true when it is
// held. The wait blocks in the kernel (in a helper thread, so that it can
// be given up): a blocked waiter is woken when the holder lets go, where a
// poller could miss every short gap between another program's saves. When
// the wait is given up, the helper lets go of the lock once it gets it.
bool LockWithin(int fd) {
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno != EWOULDBLOCK) return false;
  struct Wait {
    std::mutex mutex;
    std::condition_variable done;
    bool held = false;
    bool givenUp = false;
  };
  auto wait = std::make_shared<Wait>();
  const int shared = ::dup(fd);  // the same open file, so the same lock
  if (shared < 0) return false;
  std::thread([wait, shared] {
    while (flock(shared, LOCK_EX) != 0 && errno == EINTR) {
    }
    const std::lock_guard<std::mutex> guard(wait->mutex);
    if (wait->givenUp) flock(shared, LOCK_UN);
    wait->held = !wait->givenUp;
    ::close(shared);
    wait->done.notify_one();
  }).detach();
  std::unique_lock<std::mutex> guard(wait->mutex);
  if (wait->done.wait_for(guard, kLockWait, [&] { return wait->held; })) return true;
  wait->givenUp = true;
  return false;
}

// An exclusive flock on `path` (created when missing), held while the object
// lives. Waits up to kLockWait for another holder; `failure` says why the
// lock could not be had.
class FileLock {
 public:
  FileLock(const QString& path, QString& failure)
      : fd_(open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    if (fd_ < 0) {
      failure = FailureOf(SystemError(errno), u"the lock file");
    } else if (!LockWithin(fd_)) {
      failure = LocalText(u"%1 is held by another program").arg(path);
      close(fd_);
      fd_ = -1;
    }
  }
  ~FileLock() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Held() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Renames the file to a name no other file has; false, with the reason,
// when that fails.
bool KeepAside(const QString& path, QString& keptAs, QString& failure) {
  const QString base =
      path + ".damaged-" + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  for (int n = 0; n < 1000; ++n) {
    keptAs = n == 0 ? base : base + '-' + QString::number(n);
    if (Occupied(keptAs)) continue;
    return Step(SaveStep::MoveAside, u"keeping the old file aside", [&] {
      return ::rename(QFile::encodeName(path).constData(), QFile::encodeName(keptAs).constData());
    }, failure);
  }
  failure = LocalText(u"no free name to keep the old file under");
  return false;
}

// Temporary files that saves killed on the way left behind.
void RemoveLeftTemporaries(const QString& path) {
  const QFileInfo file(path);
  const QDir folder = file.dir();
  const QString pattern = file.fileName() + kTemporaryInfix + QStringLiteral("??????");
  for (const QString& name : folder.entryList({pattern}, QDir::Files | QDir::Hidden)) {
    ::unlink(QFile::encodeName(folder.filePath(name)).constData());
  }
}

int WriteAll(int fd, const QByteArray& text) {
  for (qsizetype done = 0; done < text.size();) {
    const ssize_t wrote = ::write(fd, text.constData() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return -1;
    done += wrote;
  }
  return 0;
}

int SyncFolder(const QString& path) {
  const int fd = ::open(QFile::encodeName(QFileInfo(path).path()).constData(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  const int result = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  errno = error;
  return result;
}

// A new file with `text`, written and synced to the disk; its name in
// `temporary`. False, with nothing left behind, when a step fails.
bool WriteTemporary(const QString& path, const QByteArray& text, QByteArray& temporary,
                    QString& failure) {
  temporary = QFile::encodeName(path) + kTemporaryInfix + "XXXXXX";
  int fd = -1;
  if (!Step(SaveStep::CreateTemporary, u"creating the new file", [&] {
        return fd = ::mkostemp(temporary.data(), O_CLOEXEC);
      }, failure))
    return false;
  // The new file keeps the old one's permissions.
  struct stat old {};
  if (::stat(QFile::encodeName(path).constData(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
  const bool written =
      Step(SaveStep::Write, u"writing", [&] { return WriteAll(fd, text); }, failure) &&
      Step(SaveStep::SyncFile, u"syncing the new file", [&] { return ::fsync(fd); }, failure);
  QString closeFailure;
  const bool closed =
      Step(SaveStep::CloseFile, u"closing the new file", [&] { return ::close(fd); }, closeFailure);
  if (written && closed) return true;
  if (written) failure = closeFailure;
  ::unlink(temporary.constData());
  return false;
}

// Puts `text` in place of the file: a temporary file, renamed over the old
// one, then the folder synced. A file that is no settings file is kept
// aside just before. False, with the old file as it was, when a step fails.
bool WriteAtomically(const QString& path, const QByteArray& text, bool keepAside,
                     QString& failure) {
  QByteArray temporary;
  if (!WriteTemporary(path, text, temporary, failure)) return false;
  QString keptAs;
  if (keepAside && Occupied(path) && !KeepAside(path, keptAs, failure)) {
    ::unlink(temporary.constData());
    return false;
  }
  if (!keptAs.isEmpty()) Report(LocalText(u"%1 was kept as %2.").arg(path, keptAs));
  if (!Step(SaveStep::Rename, u"renaming the new file", [&] {
        return ::rename(temporary.constData(), QFile::encodeName(path).constData());
      }, failure)) {
    ::unlink(temporary.constData());
    return false;
  }
  return Step(SaveStep::SyncFolder, u"syncing the folder", [&] { return SyncFolder(path); },
              failure);
}

// Something that is not a regular file stands at the settings file's place:
// it is moved aside at once (under the lock), else the run saves nothing.
// One line on stderr says which.
void MoveAsideNotAFile(Store& s) {
  QString failure;
  QString keptAs;
  bool moved = MakeFolder(s.filePath, failure);
  if (moved) {
    const FileLock lock(s.filePath + ".lock", failure);
    moved = lock.Held() && ReadWholeFile(s.filePath).state == FileText::NotAFile &&
            KeepAside(s.filePath, keptAs, failure);
  }
  if (moved) {
    Report(LocalText(u"%1 is not a regular file; it was moved to %2, and the settings start "
                     u"from the defaults.")
               .arg(s.filePath, keptAs));
    return;
  }
  Report(LocalText(u"%1 is not a regular file and cannot be moved aside (%2); the settings "
                   u"are the defaults and cannot be saved.")
             .arg(s.filePath, failure));
  s.unsaveable = true;
}

void Load(const QString& path) {
  const FileText file = ReadWholeFile(path);
  const ParsedRegistry parsed =
      file.state == FileText::Read ? ParseRegistryText(file.text) : ParsedRegistry{};
  store = Store{path, true, false, parsed.keys};
  lastFailure.clear();
  if (file.state == FileText::NotAFile) {
    MoveAsideNotAFile(store);
  } else if (file.state == FileText::Unreadable || parsed.damaged) {
    Report(LocalText(u"%1 cannot be read as a settings file; using the defaults. It is kept as "
                     u"%1.damaged-<time> before it is next saved.")
               .arg(path));
  } else if (parsed.unknownLines > 0) {
    Report(LocalText(
               u"%1: %2 line(s) not understood (the first: line %3); they are left as they are.")
               .arg(path)
               .arg(parsed.unknownLines)
               .arg(parsed.firstUnknownLine));
  }
}

Store& CurrentStore() {
  const QString path = SettingsFilePath();
  if (!store.loaded || store.filePath != path) Load(path);
  return store;
}

QByteArray Applied(const QByteArray& text, const Change& change) {
  const ParsedRegistry parsed = ParseRegistryText(text);
  return change.value ? WithValue(text, parsed, change.path, *change.value)
                      : WithKey(text, parsed, change.path);
}

// The run's copy after a saved change.
void Remember(RegistryKeys& keys, const Change& change) {
  RegistryKey* key = nullptr;
  for (RegistryKey& candidate : keys) {
    if (SameName(candidate.path, change.path)) key = &candidate;
  }
  if (key == nullptr) key = &keys.emplace_back(RegistryKey{change.path, {}});
  if (!change.value) return;
  for (RegistryValue& value : key->values) {
    if (SameName(value.name, change.value->name)) {
      value.type = change.value->type;
      value.data = change.value->data;
      return;
    }
  }
  key->values.push_back(*change.value);
}

// Under the lock: removes what killed saves left, reads the file as it
// stands, makes the changes in its text and puts the result in place when
// it differs. False, with nothing changed, when the save fails.
bool Save(const std::vector<Change>& changes) {
  Store& s = CurrentStore();
  if (s.unsaveable) return false;
  QString failure;
  if (!MakeFolder(s.filePath, failure)) return SaveFailed(s.filePath, failure);
  const FileLock lock(s.filePath + ".lock", failure);
  if (!lock.Held()) return SaveFailed(s.filePath, failure);
  RemoveLeftTemporaries(s.filePath);
  const FileText stored = ReadWholeFile(s.filePath);
  const bool damaged =
      stored.state != FileText::Read || ParseRegistryText(stored.text).damaged;
  const QByteArray before = damaged ? QByteArray() : stored.text;
  QByteArray after = before;
  for (const Change& change : changes) after = Applied(after, change);
  if (after.size() > kMaxFileSize) {
    return SaveFailed(s.filePath, LocalText(u"the file would be too large"));
  }
  if (after != before && !WriteAtomically(s.filePath, after, damaged, failure)) {
    return SaveFailed(s.filePath, failure);
  }
  for (const Change& change : changes) Remember(s.keys, change);
  lastFailure.clear();
  return true;
}

LONG SaveOrHold(Change change) {
  if (inTransaction) {
    pendingChanges.push_back(std::move(change));
    return ERROR_SUCCESS;
  }
  return Save({change}) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

std::optional<OpenKey> Resolve(HKEY key) {
  if (key == HKEY_CURRENT_USER) return OpenKey{QString(), true};
  const auto found = openKeys.find(reinterpret_cast<std::uintptr_t>(key));
  if (found == openKeys.end()) return std::nullopt;
  return found->second;
}

HKEY NewHandle(const QString& path, REGSAM access) {
  const std::uintptr_t handle = nextHandle++;
  openKeys[handle] = OpenKey{path, (access & KEY_SET_VALUE) != 0};
  return reinterpret_cast<HKEY>(handle);
}

QString SubKeyPath(const OpenKey& base, LPCWSTR subKey) {
  return NormalKeyPath(base.path + '\\' + ToQString(subKey));
}

}  // namespace

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  const std::optional<OpenKey> base = Resolve(key);
  if (!base) return ERROR_INVALID_HANDLE;
  const QString path = SubKeyPath(*base, subKey);
  if (!KeyExists(CurrentStore().keys, path)) return ERROR_FILE_NOT_FOUND;
  *result = NewHandle(path, access);
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM access,
                     LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  const std::optional<OpenKey> base = Resolve(key);
  if (!base) return ERROR_INVALID_HANDLE;
  const QString path = SubKeyPath(*base, subKey);
  const bool exists = KeyExists(CurrentStore().keys, path);
  if (!exists) {
    if (!base->writable) return ERROR_ACCESS_DENIED;
    if (!IsWritableName(path)) return ERROR_INVALID_PARAMETER;
    if (SaveOrHold(Change{path, std::nullopt}) != ERROR_SUCCESS) return ERROR_CANTWRITE;
  }
  if (disposition != nullptr) *disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *result = NewHandle(path, access);
  return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
  const std::optional<OpenKey> open = Resolve(key);
  if (!open) return ERROR_INVALID_HANDLE;
  if (data != nullptr && dataSize == nullptr) return ERROR_INVALID_PARAMETER;
  const RegistryValue* value = FindValue(CurrentStore().keys, open->path, ToQString(name));
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  const auto size = static_cast<DWORD>(value->data.size());
  if (type != nullptr) *type = value->type;
  if (data != nullptr && *dataSize < size) {
    *dataSize = size;
    return ERROR_MORE_DATA;
  }
  if (data != nullptr && size > 0) std::memcpy(data, value->data.constData(), size);
  if (dataSize != nullptr) *dataSize = size;
  return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  const std::optional<OpenKey> open = Resolve(key);
  if (!open) return ERROR_INVALID_HANDLE;
  if (!open->writable) return ERROR_ACCESS_DENIED;
  const QString valueName = ToQString(name);
  if ((data == nullptr && size > 0) || !IsWritableName(valueName)) return ERROR_INVALID_PARAMETER;
  if (size > kMaxFileSize) return ERROR_CANTWRITE;  // could never be saved
  RegistryValue value{valueName, type, QByteArray(reinterpret_cast<const char*>(data), size)};
  // A later change of the same value in this transaction replaces the earlier.
  std::erase_if(pendingChanges, [&](const Change& change) {
    return change.value && SameName(change.path, open->path) &&
           SameName(change.value->name, valueName);
  });
  const RegistryValue* known = FindValue(CurrentStore().keys, open->path, valueName);
  if (known != nullptr && known->type == type && known->data == value.data) {
    return ERROR_SUCCESS;  // unchanged by this run: the file keeps what it holds
  }
  return SaveOrHold(Change{open->path, std::move(value)});
}

LONG RegCloseKey(HKEY key) {
  if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
  return openKeys.erase(reinterpret_cast<std::uintptr_t>(key)) == 1 ? ERROR_SUCCESS
                                                                    : ERROR_INVALID_HANDLE;
}

void RegBeginTransaction() {
  inTransaction = true;
  pendingChanges.clear();
}

LONG RegCommitTransaction() {
  inTransaction = false;
  std::vector<Change> changes;
  changes.swap(pendingChanges);
  if (changes.empty()) return ERROR_SUCCESS;
  return Save(changes) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

void TestSettingsSaveFault(SaveStep step, SaveFault kind) {
  faultStep = step;
  fault = kind;
}
