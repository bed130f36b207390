// Dialog templates to bytes and back (the layout is described in
// platform/dialog_template.h).
#include "platform/dialog_template.h"

#include <algorithm>
#include <cstring>

namespace {
// Every encoded template starts with these four bytes, and DecodeDialogTemplate rejects any buffer
// that doesn't.
constexpr char kSignature[4] = {'K', 'D', 'L', 'G'};
constexpr std::size_t kSizeOffset = 4;
// A length word of this value never starts a text. In a control's text slot it introduces a
// resource id instead, and Reader::Text fails on it.
constexpr WORD kResourceMarker = 0xFFFF;
// Texts are cut to this many units so that their length word can never equal the resource marker.
constexpr std::size_t kLongestText = kResourceMarker - 1;

class Writer {
 public:
  void Bytes(const void* data, std::size_t count) {
    const auto* bytes = static_cast<const BYTE*>(data);
    out_.insert(out_.end(), bytes, bytes + count);
  }
  // The low byte comes first, so 0x1234 is written as 0x34, 0x12.
  void Word(WORD value) {
    out_.push_back(static_cast<BYTE>(value & 0xFF));
    out_.push_back(static_cast<BYTE>(value >> 8));
  }
  void Dword(DWORD value) {
    Word(static_cast<WORD>(value & 0xFFFF));
    Word(static_cast<WORD>(value >> 16));
  }
  // The value is reinterpreted as two's complement, so -1 is written as 0xFFFF and reads back as
  // -1 through Reader::Short.
  void Short(std::int16_t value) { Word(static_cast<WORD>(value)); }
  void Text(const std::u16string& text) {
    const std::size_t count = std::min(text.size(), kLongestText);
    Word(static_cast<WORD>(count));
    for (std::size_t i = 0; i < count; ++i) Word(static_cast<WORD>(text[i]));
  }
  void ResourceId(WORD id) {
    Word(kResourceMarker);
    Word(id);
  }
  // Needs the signature and the placeholder Dword to be written first, or the four indexed bytes
  // don't exist. The buffer is moved out, so the writer is empty afterwards.
  std::vector<BYTE> Finish() {
    const auto size = static_cast<DWORD>(out_.size());
    for (std::size_t i = 0; i < 4; ++i) out_[kSizeOffset + i] = static_cast<BYTE>(size >> (8 * i));
    return std::move(out_);
  }

 private:
  std::vector<BYTE> out_;
};

// Every read checks the bounds; the first failure makes the reader fail
// for good, so a caller checks once at the end.
class Reader {
 public:
  Reader(const BYTE* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

  bool Ok() const { return ok_; }
  // This is zero once the reader has failed, so the length checks in Text and in the decoder's
  // control count reject everything after a failure.
  std::size_t Left() const { return ok_ ? size_ - at_ : 0; }
  // A limit before the bytes already read, or past the buffer, fails the reader rather than moving
  // its end.
  void Limit(std::size_t size) {
    if (size < at_ || size > size_) ok_ = false;
    else size_ = size;
  }
  WORD Word() {
    if (!Take(2)) return 0;
    return static_cast<WORD>(bytes_[at_ - 2] | (bytes_[at_ - 1] << 8));
  }
  DWORD Dword() {
    // The low word is read into its own variable first because the operands of | are unsequenced,
    // so a single expression wouldn't fix which word is the low one.
    const DWORD low = Word();
    return low | (static_cast<DWORD>(Word()) << 16);
  }
  std::int16_t Short() { return static_cast<std::int16_t>(Word()); }
  std::u16string Text() {
    const WORD count = Word();
    // A count needing more than the remaining bytes is rejected before the string is allocated.
    // For example, a count of 10 with 15 bytes left fails.
    if (count == kResourceMarker || count > Left() / 2) {
      ok_ = false;
      return {};
    }
    std::u16string text(count, u'\0');
    for (char16_t& unit : text) unit = static_cast<char16_t>(Word());
    return text;
  }
  // A text, or a resource id in its place.
  void TextOrResource(std::u16string* text, WORD* resourceId) {
    // Peeks at two bytes without consuming them. Left() is 0 after a failure, so the indexing
    // stays inside the limit.
    if (Left() >= 2 && bytes_[at_] == 0xFF && bytes_[at_ + 1] == 0xFF) {
      Word();
      *resourceId = Word();
    } else {
      *text = Text();
    }
  }

 private:
  bool Take(std::size_t count) {
    // The check compares size_ - at_, so it can't overflow, and at_ never passes size_.
    if (!ok_ || size_ - at_ < count) {
      ok_ = false;
      return false;
    }
    at_ += count;
    return true;
  }

  const BYTE* bytes_;
  std::size_t size_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// The smallest control: its fixed fields and two empty texts.
constexpr std::size_t kSmallestControl = 4 + 4 + 4 * 2 + 2 + 2 + 2;

// Reads the fields in the order EncodeDialogTemplate writes them.
DialogControlTemplate ReadControl(Reader& in) {
  DialogControlTemplate control;
  control.style = in.Dword();
  control.exStyle = in.Dword();
  control.x = in.Short();
  control.y = in.Short();
  control.width = in.Short();
  control.height = in.Short();
  control.id = in.Word();
  control.className = in.Text();
  in.TextOrResource(&control.text, &control.resourceId);
  return control;
}
}  // namespace

std::vector<BYTE> EncodeDialogTemplate(const DialogTemplate& dialog) {
  Writer out;
  out.Bytes(kSignature, sizeof kSignature);
  out.Dword(0);  // the total size, filled in at the end
  out.Dword(dialog.style);
  out.Dword(dialog.exStyle);
  for (std::int16_t value : {dialog.x, dialog.y, dialog.width, dialog.height}) out.Short(value);
  out.Word(dialog.pointSize);
  // Controls past 0xFFFF are dropped, and the loop below uses the same cap so the count matches
  // the records written.
  out.Word(static_cast<WORD>(std::min<std::size_t>(dialog.controls.size(), 0xFFFF)));
  out.Text(dialog.title);
  out.Text(dialog.fontName);
  for (std::size_t i = 0; i < std::min<std::size_t>(dialog.controls.size(), 0xFFFF); ++i) {
    const DialogControlTemplate& control = dialog.controls[i];
    out.Dword(control.style);
    out.Dword(control.exStyle);
    for (std::int16_t value : {control.x, control.y, control.width, control.height})
      out.Short(value);
    out.Word(control.id);
    out.Text(control.className);
    // A non-zero resource id takes the text's place, and the text isn't written.
    if (control.resourceId != 0)
      out.ResourceId(control.resourceId);
    else
      out.Text(control.text);
  }
  return out.Finish();
}

std::optional<DialogTemplate> DecodeDialogTemplate(const void* bytes, std::size_t size) {
  if (bytes == nullptr || size < sizeof kSignature ||
      std::memcmp(bytes, kSignature, sizeof kSignature) != 0)
    return std::nullopt;
  Reader in(static_cast<const BYTE*>(bytes) + sizeof kSignature, size - sizeof kSignature);
  const DWORD declared = in.Dword();
  // The declared size counts the signature, which the reader has skipped. For example, declared 40
  // allows 36 bytes. Any declared size below 8 lies before the 4 bytes already read, so it fails
  // the reader.
  in.Limit(declared < sizeof kSignature ? 0 : declared - sizeof kSignature);
  DialogTemplate dialog;
  dialog.style = in.Dword();
  dialog.exStyle = in.Dword();
  dialog.x = in.Short();
  dialog.y = in.Short();
  dialog.width = in.Short();
  dialog.height = in.Short();
  dialog.pointSize = in.Word();
  const WORD count = in.Word();
  dialog.title = in.Text();
  dialog.fontName = in.Text();
  // Each control needs at least kSmallestControl (22) bytes, so 100 bytes left allow at most 4
  // controls, and a larger count is rejected before any control is read.
  if (!in.Ok() || count > in.Left() / kSmallestControl) return std::nullopt;
  for (WORD i = 0; i < count && in.Ok(); ++i) dialog.controls.push_back(ReadControl(in));
  // A control that ran out of bytes rejects the whole template instead of returning part of it.
  if (!in.Ok()) return std::nullopt;
  return dialog;
}
