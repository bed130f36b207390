// Opening a web address through the shell, answered by the test hook in
// place of the desktop's browser.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/shell.h"

namespace {

// One call to the shell-open hook: the owner window and the address it received.
struct Opened {
  HWND owner;
  std::u16string url;
};
std::vector<Opened> opened;
// Records every hand-over and reports success, so no browser is started while the tests run.
BOOL Record(HWND owner, LPCWSTR url) {
  opened.push_back({owner, url});
  return TRUE;
}
// Stands for a desktop that cannot open the address.
BOOL Refuse(HWND, LPCWSTR) { return FALSE; }

class ShellExecute : public testing::Test {
 protected:
  void SetUp() override {
    opened.clear();
    SetShellOpenHook(Record);
  }
  void TearDown() override { SetShellOpenHook(nullptr); }

  // cbSize must equal the struct's size, as the wrong-size case shows. The owner is an arbitrary
  // value that is only compared, never used as a window.
  static SHELLEXECUTEINFOW Info(LPCWSTR verb, LPCWSTR file) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = reinterpret_cast<HWND>(0x1234);
    info.lpVerb = verb;
    info.lpFile = file;
    return info;
  }
};

TEST_F(ShellExecute, OpensAWebAddressWithTheOpenVerb) {
  const struct {
    const char* name;
    LPCWSTR verb;
    LPCWSTR file;
  } kAccepted[] = {
      {"Open", u"Open", u"https://lumarith.example.org/cgi-bin/upgrade?p=arm/A+%28B%29&v=1"},
      {"lower case", u"open", u"http://example.org/"},
      {"no verb", nullptr, u"https://example.org"},
  };
  for (const auto& c : kAccepted) {
    SCOPED_TRACE(c.name);
    opened.clear();
    SHELLEXECUTEINFOW info = Info(c.verb, c.file);
    EXPECT_TRUE(ShellExecuteExW(&info));
    // Results above 32 in hInstApp mark success, as in the ShellExecute convention.
    EXPECT_GT(reinterpret_cast<std::intptr_t>(info.hInstApp), 32);
    ASSERT_EQ(opened.size(), 1u);
    // The address must reach the hook unchanged, percent escapes and '+' included.
    EXPECT_EQ(opened[0].url, c.file) << "handed over unchanged";
    EXPECT_EQ(opened[0].owner, info.hwnd);
  }
}

TEST_F(ShellExecute, RefusesWhatIsNotAWebAddressToOpen) {
  const struct {
    const char* name;
    LPCWSTR verb;
    LPCWSTR file;
  } kRefused[] = {
      {"another verb", u"Edit", u"https://example.org/"},
      {"a file", u"Open", u"/etc/passwd"},
      {"a file URL", u"Open", u"file:///etc/passwd"},
      {"another scheme", u"Open", u"javascript:alert(1)"},
      {"no host", u"Open", u"https://"},
      {"empty", u"Open", u""},
      {"none", u"Open", nullptr},
  };
  // opened is never cleared in this loop, so the empty check at the end proves that no refused
  // request reached the hook.
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.name);
    SHELLEXECUTEINFOW info = Info(c.verb, c.file);
    EXPECT_FALSE(ShellExecuteExW(&info));
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(info.hInstApp), SE_ERR_NOASSOC);
  }
  SHELLEXECUTEINFOW wrongSize = Info(u"Open", u"https://example.org/");
  wrongSize.cbSize = 4;
  EXPECT_FALSE(ShellExecuteExW(&wrongSize));
  // A wrong cbSize and a null pointer both fail before any address is looked at.
  EXPECT_FALSE(ShellExecuteExW(nullptr));
  EXPECT_TRUE(opened.empty());
}

TEST_F(ShellExecute, ReportsWhenTheDesktopCannotOpenIt) {
  // A hook that returns FALSE gives the same SE_ERR_NOASSOC as a refused address.
  SetShellOpenHook(Refuse);
  SHELLEXECUTEINFOW info = Info(u"Open", u"https://example.org/");
  EXPECT_FALSE(ShellExecuteExW(&info));
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(info.hInstApp), SE_ERR_NOASSOC);
}

// The desktop's answer as xdg-open gives it (its exit status), or without
// xdg-open and any browser on the PATH.
TEST_F(ShellExecute, TellsWhetherABrowserOnTheDesktopOpenedTheAddress) {
  // With the hook removed, the opener is looked up on PATH. Setting PATH to the temp folder alone
  // makes the script the only opener found, and unsetting BROWSER leaves no other way to one.
  SetShellOpenHook(nullptr);
  char folder[] = "/tmp/kestro-openers-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string opener = std::string(folder) + "/xdg-open";
  const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  const struct {
    const char* name;
    const char* script;  // nullptr: no xdg-open at all
    BOOL opened;
  } kCases[] = {
      {"xdg-open found a browser", "exit 0", TRUE},
      {"xdg-open found none", "exit 3", FALSE},
      {"no xdg-open and no browser", nullptr, FALSE},
  };
  for (const auto& c : kCases) {
    // The previous case's script is removed first, so the case without a script really has no
    // opener.
    std::remove(opener.c_str());
    if (c.script != nullptr) {
      std::ofstream(opener) << "#!/bin/sh\n" << c.script << "\n";
      // Mode 0700 makes the script executable by its owner; without it the script could not run.
      chmod(opener.c_str(), 0700);
    }
    setenv("PATH", folder, 1);
    unsetenv("BROWSER");
    SHELLEXECUTEINFOW info = Info(u"Open", u"https://example.org/");
    EXPECT_EQ(ShellExecuteExW(&info), c.opened) << c.name;
    // The saved PATH is restored after each case, so later tests find their programs again.
    setenv("PATH", path.c_str(), 1);
  }
  std::remove(opener.c_str());
  rmdir(folder);
}

}  // namespace
