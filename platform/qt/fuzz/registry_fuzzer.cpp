// libFuzzer target over the settings file's reader and its in-place edits:
// any bytes are read as a settings file without a crash, a hang or a read
// outside the buffers (the sanitizers watch). When they read as one, a value
// is set in the last key the file holds and in a new key; each edit must read back
// as written, leave every other value as it was and, made again, change
// nothing more.
#include <cstdint>
#include <cstdlib>

#include "platform/qt/registry_file.h"
#include "platform/registry.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// A value made of the input's first bytes, of a type chosen by the first.
RegistryValue NewValue(const QString& name, const QByteArray& input) {
  constexpr DWORD kTypes[] = {REG_SZ, REG_DWORD, REG_BINARY, 7};
  const DWORD type = input.isEmpty() ? REG_BINARY : kTypes[static_cast<BYTE>(input[0]) % 4];
  return RegistryValue{name, type, input.left(16)};
}

// Every key of `before` is in `after`, and every value but the edited one
// with its type and data.
template <typename Edited>
void CheckOthersKept(const RegistryKeys& before, const RegistryKeys& after, Edited edited) {
  for (const RegistryKey& key : before) {
    Check(FindKey(after, key.path) != nullptr);
    for (const RegistryValue& value : key.values) {
      if (edited(key, value)) continue;
      const RegistryValue* kept = FindValue(after, key.path, value.name);
      Check(kept != nullptr && kept->type == value.type && kept->data == value.data);
    }
  }
}

void CheckSetValue(const QByteArray& text, const ParsedRegistry& parsed, const QString& path,
                   const RegistryValue& value) {
  if (!IsWritableName(path) || !IsWritableName(value.name)) return;
  const QByteArray edited = WithValue(text, parsed, path, value);
  const ParsedRegistry reread = ParseRegistryText(edited);
  Check(!reread.damaged);
  const RegistryValue* back = FindValue(reread.keys, path, value.name);
  Check(back != nullptr && back->type == value.type && back->data == value.data);
  CheckOthersKept(parsed.keys, reread.keys, [&](const RegistryKey& key, const RegistryValue& old) {
    return SameName(key.path, path) && SameName(old.name, value.name);
  });
  Check(WithValue(edited, reread, path, value) == edited);
}

void CheckAddKey(const QByteArray& text, const ParsedRegistry& parsed, const QString& path) {
  const QByteArray edited = WithKey(text, parsed, path);
  const ParsedRegistry reread = ParseRegistryText(edited);
  Check(!reread.damaged && KeyExists(reread.keys, path));
  CheckOthersKept(parsed.keys, reread.keys,
                  [](const RegistryKey&, const RegistryValue&) { return false; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const ParsedRegistry parsed = ParseRegistryText(text);
  if (parsed.damaged) return 0;
  const QString newPath = QStringLiteral("Software\\Fuzz");
  CheckSetValue(text, parsed, newPath, NewValue(QStringLiteral("New"), text));
  CheckAddKey(text, parsed, newPath);
  // A key the file holds: its last value is replaced, or a first one added.
  if (!parsed.keys.empty()) {
    const RegistryKey& key = parsed.keys.back();
    const QString name = key.values.empty() ? QStringLiteral("New") : key.values.back().name;
    CheckSetValue(text, parsed, key.path, NewValue(name, text.right(8)));
  }
  return 0;
}
