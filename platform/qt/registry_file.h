// The settings file's text and the keys it holds (implementation only).
//
// The text is the REGEDIT4 format in UTF-8:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Lumarith\Kestro (Vowels)]
//   "Flags"=dword:d1140040
//   "FontName"="Ezra SIL"
//   "Bookmarks"=hex:03,00,0b,00,00,00
//
// A string is written as "text" (with \\ and \" escaped) only when that
// gives back its exact bytes: UTF-16 with one terminating zero at the end and
// no other zero, line break or unpaired surrogate. Any other string, a
// REG_DWORD that is not 4 bytes and every other type are written as
// hex(<type>):bytes, so every value keeps its type and bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "platform/types.h"

struct RegistryValue {
  QString name;  // empty: the key's default value ("@")
  DWORD type;
  QByteArray data;
};

struct RegistryKey {
  QString path;  // below HKEY_CURRENT_USER, parts joined by '\'; empty: the root
  std::vector<RegistryValue> values;
};

using RegistryKeys = std::vector<RegistryKey>;

// Where a value read from the text stands: lines [first, end).
struct ValueLines {
  std::size_t key;  // index in ParsedRegistry::keys
  QString name;
  int first;
  int end;
};

// A section of a key we hold: the line after its last value (after its
// header when it has none).
struct SectionLines {
  std::size_t key;
  int valuesEnd;
};

// What a file's text holds, and where. Lines are numbered from 0, split at
// '\n' only.
struct ParsedRegistry {
  RegistryKeys keys;
  bool damaged = false;  // no REGEDIT4 header: nothing was read
  int headerLine = -1;   // the REGEDIT4 line; -1 when the text is blank
  std::vector<ValueLines> values;      // every value read, in file order
  std::vector<SectionLines> sections;  // every section of a key we hold, in order
  int unknownLines = 0;  // lines that are no header, value, comment or blank
  int firstUnknownLine = 0;  // counted from 1
};

// Reads the text of a settings file. Lines that cannot be read are skipped
// (values below a header that cannot be read go with it); a later value of
// the same name replaces an earlier one; sections of the same key merge.
// A hex value continued with a trailing backslash takes the next line, unless
// that is blank or starts a section or a value (or there is none): then the
// value is not read, and that line is read as itself.
ParsedRegistry ParseRegistryText(const QByteArray& text);

// Edits of the text that `parsed` was read from. Every line but the ones
// named stays as it stands, byte for byte; new lines take the line ending of
// the REGEDIT4 line. A blank text gets the REGEDIT4 line first.
//
// WithValue: the line(s) of the last occurrence of the value in its key are
// replaced by `value`'s line (the name keeps its spelling in the file); a
// new value goes after the last value of its key's last section; a new key
// is appended as a section at the end.
QByteArray WithValue(const QByteArray& text, const ParsedRegistry& parsed, const QString& path,
                     const RegistryValue& value);
// WithKey: a section for `path` is appended unless the key exists.
QByteArray WithKey(const QByteArray& text, const ParsedRegistry& parsed, const QString& path);

// True when the key `path` has a section of its own or below it (the root
// always exists).
bool KeyExists(const RegistryKeys& keys, const QString& path);

// Names of keys and values compare without regard to case.
bool SameName(const QString& a, const QString& b);

// The key `path` in `keys`, or NULL.
const RegistryKey* FindKey(const RegistryKeys& keys, const QString& path);

// The value `name` of the key `path`, or NULL.
const RegistryValue* FindValue(const RegistryKeys& keys, const QString& path,
                               const QString& name);

// `path` split at backslashes and joined again without empty parts.
QString NormalKeyPath(const QString& path);

// True when a key or value name can be written as a line of the file.
bool IsWritableName(const QString& name);
