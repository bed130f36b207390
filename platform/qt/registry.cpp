// HKEY_CURRENT_USER in the settings file $XDG_CONFIG_HOME/Lumarith/registry.reg.
//
// The file is shared: a person may edit it while the reader runs, and other
// programs keep their keys in it. Reads come from the copy of the file last
// read or written in this run. Every save takes the lock, reads the file as
// it stands, changes only the lines of what it writes and puts the result in
// place atomically; everything else in the file stays as it stands.
//
// A file that cannot be read at all (no REGEDIT4 header, unreadable, too
// large) reads as no values; the save that first meets it renames it to
// registry.reg.damaged-<time> and starts a new file, so nothing is lost.
// Lines that are merely not understood stay where they are and need no copy.
#include "platform/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <thread>

#include "platform/qt/registry_file.h"
#include "platform/qt/strings.h"

namespace {
// Far above any settings file of the reader; a larger file is not one.
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

// A save holds the lock for milliseconds; a lock held longer than this
// belongs to a process that hangs, and the save fails rather than wait on.
constexpr std::chrono::milliseconds kLockWait{2000};
constexpr std::chrono::milliseconds kLockPoll{5};

struct Store {
  QString filePath;
  bool loaded = false;
  RegistryKeys keys;  // as last read or written
};
Store store;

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

// The file's text: empty when there is none, nothing when it cannot be read
// as a whole.
std::optional<QByteArray> ReadWholeFile(const QString& path) {
  if (!Occupied(path)) return QByteArray();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray text = file.read(kMaxFileSize + 1);
  if (file.error() != QFileDevice::NoError || text.size() > kMaxFileSize) return std::nullopt;
  return text;
}

ParsedRegistry ParseFile(const std::optional<QByteArray>& text) {
  if (text) return ParseRegistryText(*text);
  ParsedRegistry damaged;
  damaged.damaged = true;
  return damaged;
}

void Load(const QString& path) {
  const ParsedRegistry parsed = ParseFile(ReadWholeFile(path));
  if (parsed.damaged) {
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
  store = Store{path, true, parsed.keys};
}

Store& CurrentStore() {
  const QString path = SettingsFilePath();
  if (!store.loaded || store.filePath != path) Load(path);
  return store;
}

// An exclusive flock on `path` (created when missing), held while the object
// lives. Waits up to kLockWait for another holder; says on stderr why it
// could not be had.
class FileLock {
 public:
  explicit FileLock(const QString& path)
      : fd_(open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    if (fd_ < 0) {
      const QString reason = QString::fromLocal8Bit(std::strerror(errno));
      Report(LocalText(u"%1 cannot be opened: %2").arg(path, reason));
      return;
    }
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > deadline) {
        Report(LocalText(u"%1 is held by another program; the setting was not saved.")
                   .arg(path));
        close(fd_);
        fd_ = -1;
        return;
      }
      std::this_thread::sleep_for(kLockPoll);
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

// Renames the file to a name no other file has; false when that fails.
bool KeepAside(const QString& path) {
  const QString base =
      path + ".damaged-" + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  for (int n = 0; n < 1000; ++n) {
    const QString name = n == 0 ? base : base + '-' + QString::number(n);
    if (Occupied(name)) continue;
    if (!QFile::rename(path, name)) return false;
    Report(LocalText(u"%1 was kept as %2.").arg(path, name));
    return true;
  }
  return false;
}

// Writes `text` over the file: a temporary file first, renamed over the old
// one. A damaged file is kept aside just before.
bool Write(const QString& path, const QByteArray& text, bool keepAside) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return false;
  if (keepAside && Occupied(path) && !KeepAside(path)) return false;
  return file.commit();
}

// Under the lock: reads the file as it stands, lets `edit` change its text
// and writes the result back when it differs. The run's copy then holds what
// the file holds. False, with nothing changed, when the save fails.
template <typename Edit>
bool EditAndSave(Edit edit) {
  Store& s = CurrentStore();
  if (!QDir().mkpath(QFileInfo(s.filePath).path())) return false;
  const FileLock lock(s.filePath + ".lock");
  if (!lock.Held()) return false;
  const std::optional<QByteArray> stored = ReadWholeFile(s.filePath);
  ParsedRegistry parsed = ParseFile(stored);
  const bool damaged = parsed.damaged;
  const QByteArray before = damaged ? QByteArray() : *stored;
  if (damaged) parsed = ParseRegistryText(before);
  const QByteArray after = edit(before, parsed);
  if (after.size() > kMaxFileSize) return false;
  if (after != before && !Write(s.filePath, after, damaged)) return false;
  s.keys = ParseRegistryText(after).keys;
  return true;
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
    const bool saved = EditAndSave([&](const QByteArray& text, const ParsedRegistry& parsed) {
      return WithKey(text, parsed, path);
    });
    if (!saved) return ERROR_CANTWRITE;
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
  const RegistryValue value{valueName, type, QByteArray(reinterpret_cast<const char*>(data), size)};
  const bool saved = EditAndSave([&](const QByteArray& text, const ParsedRegistry& parsed) {
    return WithValue(text, parsed, open->path, value);
  });
  return saved ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LONG RegCloseKey(HKEY key) {
  if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
  return openKeys.erase(reinterpret_cast<std::uintptr_t>(key)) == 1 ? ERROR_SUCCESS
                                                                    : ERROR_INVALID_HANDLE;
}
