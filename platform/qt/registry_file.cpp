#include "platform/qt/registry_file.h"

#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QStringList>
#include <QStringTokenizer>
#include <optional>

#include "platform/registry.h"

namespace {
constexpr QLatin1StringView kHeader("REGEDIT4");
constexpr QLatin1StringView kRoot("HKEY_CURRENT_USER");

// The physical lines of a file, each decoded from UTF-8 and trimmed on demand.
class Lines {
 public:
  explicit Lines(const QByteArray& text) : raw_(text.split('\n')) {}

  // False at the end. `valid` is false for a line that is not UTF-8.
  bool Next(QString& line, bool& valid) {
    if (next_ >= raw_.size()) return false;
    line = Decode(raw_[next_++], valid);
    return true;
  }

  // True when a continued value is cut short before the next line: at the
  // end, or where the next line is blank or starts a section or a value.
  bool ContinuationEnds() const {
    if (next_ >= raw_.size()) return true;
    bool valid = false;
    const QString line = Decode(raw_[next_], valid);
    return valid && (line.isEmpty() || line.startsWith(u'[') || line.startsWith(u'"') ||
                     line.startsWith(u'@'));
  }

  int Index() const { return static_cast<int>(next_) - 1; }  // of the line last returned

 private:
  static QString Decode(const QByteArray& raw, bool& valid) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString line = QString(decoder.decode(raw)).trimmed();
    valid = !decoder.hasError();
    return line;
  }

  QList<QByteArray> raw_;
  qsizetype next_ = 0;
};

int HexDigit(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  return -1;
}

std::optional<DWORD> ParseHex(QStringView digits, qsizetype maxDigits) {
  if (digits.isEmpty() || digits.size() > maxDigits) return std::nullopt;
  DWORD value = 0;
  for (QChar c : digits) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<DWORD>(digit);
  }
  return value;
}

// Reads the quoted text starting at s[0] ('"'), undoing \\ and \".
// Returns the position after the closing quote, or -1.
qsizetype ParseQuoted(QStringView s, QString& text) {
  for (qsizetype i = 1; i < s.size(); ++i) {
    if (s[i] == u'"') return i + 1;
    if (s[i] == u'\\') {
      if (++i == s.size() || (s[i] != u'\\' && s[i] != u'"')) return -1;
    }
    text += s[i];
  }
  return -1;
}

QByteArray Utf16Bytes(const QString& text) {
  QByteArray bytes;
  for (QChar c : text) {
    bytes += static_cast<char>(c.unicode() & 0xFF);
    bytes += static_cast<char>(c.unicode() >> 8);
  }
  return bytes;
}

std::optional<QByteArray> ParseString(QStringView data) {
  QString text;
  if (ParseQuoted(data, text) != data.size()) return std::nullopt;
  return Utf16Bytes(text) + QByteArray(2, '\0');
}

std::optional<QByteArray> ParseDword(QStringView digits) {
  const std::optional<DWORD> value = ParseHex(digits.trimmed(), 8);
  if (!value) return std::nullopt;
  QByteArray bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((*value >> shift) & 0xFF);
  return bytes;
}

std::optional<QByteArray> ParseBytes(QStringView list) {
  QByteArray bytes;
  if (list.trimmed().isEmpty()) return bytes;
  for (QStringView piece : QStringTokenizer(list, u',')) {
    const std::optional<DWORD> byte = ParseHex(piece.trimmed(), 2);
    if (!byte) return std::nullopt;
    bytes += static_cast<char>(*byte);
  }
  return bytes;
}

// "hex:..." or "hex(<type>):...", continued on the next lines while a line
// ends with a backslash. A value whose continuation is cut short (by the
// end, a blank line or a line that starts a section or a value) is not
// read; the line that cut it is read as itself.
std::optional<RegistryValue> ParseHexData(QStringView data, Lines& lines) {
  RegistryValue value{{}, REG_BINARY, {}};
  QStringView rest = data.mid(3);
  if (rest.startsWith(u'(')) {
    const qsizetype close = rest.indexOf(u')');
    const std::optional<DWORD> type =
        close < 0 ? std::nullopt : ParseHex(rest.mid(1, close - 1), 8);
    if (!type) return std::nullopt;
    value.type = *type;
    rest = rest.mid(close + 1);
  }
  if (!rest.startsWith(u':')) return std::nullopt;
  QString list = rest.mid(1).toString();
  while (list.endsWith(u'\\')) {
    QString next;
    bool valid = false;
    if (lines.ContinuationEnds() || !lines.Next(next, valid) || !valid) return std::nullopt;
    list.chop(1);
    list += next;
  }
  const std::optional<QByteArray> bytes = ParseBytes(list);
  if (!bytes) return std::nullopt;
  value.data = *bytes;
  return value;
}

std::optional<RegistryValue> ParseData(QStringView data, Lines& lines) {
  if (data.startsWith(u'"')) {
    const std::optional<QByteArray> bytes = ParseString(data);
    if (bytes) return RegistryValue{{}, REG_SZ, *bytes};
  } else if (data.startsWith(u"dword:", Qt::CaseInsensitive)) {
    const std::optional<QByteArray> bytes = ParseDword(data.mid(6));
    if (bytes) return RegistryValue{{}, REG_DWORD, *bytes};
  } else if (data.startsWith(u"hex", Qt::CaseInsensitive)) {
    return ParseHexData(data, lines);
  }
  return std::nullopt;
}

// `"Name"=data` or `@=data`, with any spacing around the '='.
std::optional<RegistryValue> ParseValueLine(QStringView line, Lines& lines) {
  QString name;
  qsizetype pos = 1;
  if (line.startsWith(u'"')) {
    pos = ParseQuoted(line, name);
  } else if (!line.startsWith(u'@')) {
    return std::nullopt;
  }
  if (pos < 0) return std::nullopt;
  const QStringView rest = line.mid(pos).trimmed();
  if (!rest.startsWith(u'=')) return std::nullopt;
  std::optional<RegistryValue> value = ParseData(rest.mid(1).trimmed(), lines);
  if (value) value->name = name;
  return value;
}

// "[HKEY_CURRENT_USER\path]": the key's path, or nothing for another root,
// a deletion ("[-...]") or a line that is not a header.
std::optional<QString> ParseHeaderLine(QStringView line) {
  if (!line.endsWith(u']')) return std::nullopt;
  const QStringView inside = line.mid(1, line.size() - 2);
  const qsizetype slash = inside.indexOf(u'\\');
  const QStringView root = slash < 0 ? inside : inside.left(slash);
  if (root.compare(kRoot, Qt::CaseInsensitive) != 0) return std::nullopt;
  return NormalKeyPath(slash < 0 ? QString() : inside.mid(slash + 1).toString());
}

// The first non-blank line must be the header; true when it is (or there is
// no such line: a blank text).
bool ReadHeader(Lines& lines, ParsedRegistry& parsed) {
  QString line;
  bool valid = false;
  while (lines.Next(line, valid)) {
    if (valid && line.isEmpty()) continue;
    parsed.headerLine = lines.Index();
    return valid && line.compare(kHeader, Qt::CaseInsensitive) == 0;
  }
  return true;
}

// Finds keys and values by name while the text is read, so that a large file
// reads in linear time.
class KeyIndexes {
 public:
  std::size_t Key(RegistryKeys& keys, const QString& path) {
    const QString folded = path.toCaseFolded();
    const auto found = keys_.constFind(folded);
    if (found != keys_.cend()) return *found;
    keys_.insert(folded, keys.size());
    keys.push_back({path, {}});
    return keys.size() - 1;
  }

  // Stores `value` in keys[index] in place of the value of that name
  // (keeping the first spelling of the name), else at the end.
  void SetValue(RegistryKeys& keys, std::size_t index, RegistryValue value) {
    std::vector<RegistryValue>& values = keys[index].values;
    const std::pair<std::size_t, QString> name{index, value.name.toCaseFolded()};
    const auto found = values_.constFind(name);
    if (found == values_.cend()) {
      values_.insert(name, values.size());
      values.push_back(std::move(value));
      return;
    }
    RegistryValue& old = values[*found];
    old.type = value.type;
    old.data = std::move(value.data);
  }

 private:
  QHash<QString, std::size_t> keys_;  // by case-folded path
  QHash<std::pair<std::size_t, QString>, std::size_t> values_;  // by key and case-folded name
};

void Unknown(ParsedRegistry& parsed, int index) {
  if (parsed.unknownLines++ == 0) parsed.firstUnknownLine = index + 1;
}

QByteArray Quoted(QString text) {
  text.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
  return '"' + text.toUtf8() + '"';
}

QByteArray FormatName(const QString& name) { return name.isEmpty() ? "@" : Quoted(name); }

// The string that `data` holds when a quoted string gives back exactly these
// bytes: whole UTF-16 units, one terminating zero at the end, no other zero,
// no line break, no unpaired surrogate.
std::optional<QString> PlainString(const QByteArray& data) {
  if (data.size() < 2 || data.size() % 2 != 0) return std::nullopt;
  QString text;
  for (qsizetype i = 0; i + 2 < data.size(); i += 2) {
    const char16_t unit =
        static_cast<char16_t>(static_cast<BYTE>(data[i]) | (static_cast<BYTE>(data[i + 1]) << 8));
    if (unit == 0 || unit == u'\n' || unit == u'\r') return std::nullopt;
    text += QChar(unit);
  }
  if (data.back() != 0 || data[data.size() - 2] != 0 || !text.isValidUtf16()) return std::nullopt;
  return text;
}

QByteArray FormatData(const RegistryValue& value) {
  if (value.type == REG_DWORD && value.data.size() == 4) {
    DWORD number = 0;
    for (int i = 3; i >= 0; --i) number = (number << 8) | static_cast<BYTE>(value.data[i]);
    return "dword:" + QByteArray::number(number, 16).rightJustified(8, '0');
  }
  if (value.type == REG_SZ) {
    if (const std::optional<QString> text = PlainString(value.data)) return Quoted(*text);
  }
  const QByteArray prefix =
      value.type == REG_BINARY ? "hex:" : "hex(" + QByteArray::number(value.type, 16) + "):";
  return prefix + value.data.toHex(',');
}

QByteArray ValueLine(const RegistryValue& value) {
  return FormatName(value.name) + '=' + FormatData(value);
}

QByteArray HeaderLine(const QString& path) {
  return "[HKEY_CURRENT_USER" + (path.isEmpty() ? QByteArray() : '\\' + path.toUtf8()) + ']';
}

// "\r" when the file's lines end with "\r\n", else nothing.
QByteArray LineEnd(const QList<QByteArray>& lines, const ParsedRegistry& parsed) {
  return lines[parsed.headerLine].endsWith('\r') ? QByteArray("\r") : QByteArray();
}

std::optional<std::size_t> KeyIndexOf(const RegistryKeys& keys, const QString& path) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (SameName(keys[i].path, path)) return i;
  }
  return std::nullopt;
}

const ValueLines* LastOccurrence(const ParsedRegistry& parsed, std::size_t key,
                                 const QString& name) {
  const ValueLines* last = nullptr;
  for (const ValueLines& value : parsed.values) {
    if (value.key == key && SameName(value.name, name)) last = &value;
  }
  return last;
}

const SectionLines* LastSection(const ParsedRegistry& parsed, std::size_t key) {
  const SectionLines* last = nullptr;
  for (const SectionLines& section : parsed.sections) {
    if (section.key == key) last = &section;
  }
  return last;
}

// Appends a blank line, the header of `path` and `values`, ending the text
// with a line break.
void AppendSection(QList<QByteArray>& lines, const QByteArray& end, const QString& path,
                   const QList<QByteArray>& values) {
  if (lines.back().isEmpty()) lines.removeLast();  // the text ended with a line break
  lines += end;
  lines += HeaderLine(path) + end;
  for (const QByteArray& value : values) lines += value + end;
  lines += QByteArray();
}

// A blank text with the REGEDIT4 line put first.
QByteArray Started(const QByteArray& text) { return kHeader.latin1() + QByteArray("\n") + text; }
}  // namespace

bool SameName(const QString& a, const QString& b) { return a.toCaseFolded() == b.toCaseFolded(); }

const RegistryKey* FindKey(const RegistryKeys& keys, const QString& path) {
  const std::optional<std::size_t> index = KeyIndexOf(keys, path);
  return index ? &keys[*index] : nullptr;
}

const RegistryValue* FindValue(const RegistryKeys& keys, const QString& path,
                               const QString& name) {
  const RegistryKey* key = FindKey(keys, path);
  if (key == nullptr) return nullptr;
  for (const RegistryValue& value : key->values) {
    if (SameName(value.name, name)) return &value;
  }
  return nullptr;
}

bool KeyExists(const RegistryKeys& keys, const QString& path) {
  if (path.isEmpty()) return true;
  for (const RegistryKey& key : keys) {
    if (SameName(key.path, path) || key.path.startsWith(path + '\\', Qt::CaseInsensitive))
      return true;
  }
  return false;
}

QString NormalKeyPath(const QString& path) {
  return path.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

bool IsWritableName(const QString& name) {
  return !name.contains(u'\n') && !name.contains(u'\r') && name.isValidUtf16();
}

ParsedRegistry ParseRegistryText(const QByteArray& text) {
  ParsedRegistry parsed;
  Lines lines(text);
  if (!ReadHeader(lines, parsed)) {
    parsed.damaged = true;
    return parsed;
  }
  KeyIndexes indexes;
  std::optional<std::size_t> section;  // none: values here belong to no key we hold
  QString line;
  bool valid = false;
  while (lines.Next(line, valid)) {
    const int first = lines.Index();
    if (valid && (line.isEmpty() || line.startsWith(u';'))) continue;
    if (line.startsWith(u'[')) {
      const std::optional<QString> path = valid ? ParseHeaderLine(line) : std::nullopt;
      section = path ? std::optional(indexes.Key(parsed.keys, *path)) : std::nullopt;
      if (section) parsed.sections.push_back({*section, first + 1});
      if (!valid || !line.endsWith(u']')) Unknown(parsed, first);  // another root's is understood
      continue;
    }
    std::optional<RegistryValue> value = valid ? ParseValueLine(line, lines) : std::nullopt;
    if (!value) {
      Unknown(parsed, first);
    } else if (section) {
      parsed.values.push_back({*section, value->name, first, lines.Index() + 1});
      parsed.sections.back().valuesEnd = lines.Index() + 1;
      indexes.SetValue(parsed.keys, *section, std::move(*value));
    }
  }
  return parsed;
}

QByteArray WithValue(const QByteArray& text, const ParsedRegistry& parsed, const QString& path,
                     const RegistryValue& value) {
  if (parsed.headerLine < 0) {
    const QByteArray started = Started(text);
    return WithValue(started, ParseRegistryText(started), path, value);
  }
  QList<QByteArray> lines = text.split('\n');
  const std::optional<std::size_t> key = KeyIndexOf(parsed.keys, path);
  const ValueLines* old = key ? LastOccurrence(parsed, *key, value.name) : nullptr;
  const SectionLines* section = key ? LastSection(parsed, *key) : nullptr;
  if (old != nullptr) {
    const QByteArray end = lines[old->end - 1].endsWith('\r') ? "\r" : "";
    lines.remove(old->first, old->end - old->first);
    RegistryValue renamed = value;
    renamed.name = old->name;  // the name keeps the spelling it has in the file
    lines.insert(old->first, ValueLine(renamed) + end);
  } else if (section != nullptr) {
    lines.insert(section->valuesEnd, ValueLine(value) + LineEnd(lines, parsed));
  } else {
    AppendSection(lines, LineEnd(lines, parsed), path, {ValueLine(value)});
  }
  return lines.join('\n');
}

QByteArray WithKey(const QByteArray& text, const ParsedRegistry& parsed, const QString& path) {
  if (KeyExists(parsed.keys, path)) return text;
  if (parsed.headerLine < 0) {
    const QByteArray started = Started(text);
    return WithKey(started, ParseRegistryText(started), path);
  }
  QList<QByteArray> lines = text.split('\n');
  AppendSection(lines, LineEnd(lines, parsed), path, {});
  return lines.join('\n');
}
