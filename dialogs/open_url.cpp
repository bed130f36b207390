/*
 * Builds the update page's address from the maker's site, a fixed path, the encoded product key
 * and the version. Addresses are handed to the shell, and when the shell fails a message box shows
 * the address instead.
 */
#include "dialogs/open_url.h"

#include "app/version.h"
#include "dialogs/maker_site.h"
#include "platform/msgbox.h"
#include "platform/resources.h"
#include "platform/shell.h"

namespace {
constexpr char16_t kUpdatePath[] = u"/cgi-bin/upgrade?p=arm/";
constexpr char16_t kUpdateProductKey[] = u"Lumarith/Kestro (Vowels)";
// KESTRO_VERSION must expand to a string literal, which is joined to the u"" literal at compile
// time.
constexpr char16_t kUpdateVersion[] = u"&v=" KESTRO_VERSION;
constexpr char16_t kNoBrowserCaption[] = u"Kestro (Vowels)";
constexpr char16_t kNoBrowserText[] =
    u"No web browser could be opened.\n\nTo visit the page, copy its address into a browser:\n";

bool StaysAsIs(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
         c == u'.' || c == u'/';
}

void AppendHex(std::u16string& out, char16_t c) {
  constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string digits;
  // Digits are taken from the lowest nibble and inserted at the front, and at least two are made:
  // '(' (0x28) gives 8, then 2, so the result is "%28".
  for (unsigned value = c; value != 0 || digits.size() < 2; value >>= 4)
    digits.insert(digits.begin(), kDigits[value & 0xF]);
  out += u'%';
  out += digits;
}
}  // namespace

std::u16string EncodeUrlText(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    if (StaysAsIs(c)) {
      out += c;
    } else if (c == u' ') {
      out += u'+';
    } else {
      AppendHex(out, c);
    }
  }
  return out;
}

std::u16string UpdateUrl() {
  return std::u16string(kMakerSite) + kUpdatePath + EncodeUrlText(kUpdateProductKey) +
         kUpdateVersion;
}

void OpenUrl(HWND window, LPCWSTR url) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_FLAG_NO_UI;
  info.hwnd = window;
  info.lpVerb = u"Open";
  info.lpFile = url;
  // SEE_MASK_FLAG_NO_UI keeps the shell from showing its own error, so the box below is the only
  // report.
  if (ShellExecuteExW(&info)) return;
  // The address is added after the words, so they are looked up on their own.
  const std::u16string text = std::u16string(LoadMessageText(kNoBrowserText)) + url;
  MessageBoxW(window, text.c_str(), kNoBrowserCaption, MB_OK | MB_ICONEXCLAMATION);
}

void OpenMakerSite(HWND window) { OpenUrl(window, kMakerSite); }

void CheckForUpdates(HWND window) { OpenUrl(window, UpdateUrl().c_str()); }
