// The settings file as the registry writes it: saves that edit only their
// own lines of a file others edit too, under a lock, and what happens to
// files that cannot be read in full.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "settings/registry_helpers.h"
#include "tests/settings/settings_folder.h"

using namespace std::string_literals;

// posix_spawn below hands the children this process's own environment through it.
extern char** environ;

namespace {

// Four helpers each write one value into a missing file; the result holds the header, a blank line
// and the subkey's section, values in the order first written.
TEST(SettingsFile, HelpersWriteEachType) {
  SettingsFolder folder;
  // The string literal gives four bytes, so its terminator is stored too, as the final 00 of the
  // expected hex line.
  const BYTE search[] = "abc";
  const BYTE bookmarks[] = {3, 0, 11, 0, 0, 0};
  EXPECT_EQ(WriteDword(u"Flags", 0xD1140040), 1);
  // The quote and backslash are escaped in the file, and the non-ASCII letter is written as its
  // UTF-8 bytes D7 90.
  EXPECT_EQ(WriteWideString(u"FontName", u"Ezra \"SIL\" \\ \u05D0"), 1);
  EXPECT_EQ(WriteByteString(u"SearchString", search), 1);
  EXPECT_EQ(WriteBlob(u"Bookmarks", bookmarks, sizeof bookmarks), 1);
  // The earlier line is rewritten in place and keeps the spelling "Flags" it was first written
  // with.
  EXPECT_EQ(WriteDword(u"flags", 0x2A), 1) << "replaces the value of the same name";
  EXPECT_EQ(folder.Stored(),
            "REGEDIT4\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Lumarith\\Kestro (Vowels)]\n"
            "\"Flags\"=dword:0000002a\n"
            "\"FontName\"=\"Ezra \\\"SIL\\\" \\\\ \xD7\x90\"\n"
            "\"SearchString\"=hex:61,62,63,00\n"
            "\"Bookmarks\"=hex:03,00,0b,00,00,00\n");
  EXPECT_TRUE(folder.KeptAside().empty());
}

// A value as RegSetValueExW is given it, the line that stores it, and the
// same type and bytes back in the next run.
struct WrittenCase {
  const char* what;
  std::u16string name;
  DWORD type;
  std::string bytes;
  std::string line;
};

// In these rows a REG_SZ is quoted text only when its bytes are whole UTF-16 units ending in
// exactly one zero unit, with no zero, line break or unpaired surrogate before it; any other shape
// keeps its exact bytes as hex(1). A four-byte REG_DWORD becomes dword: with its little-endian
// bytes reversed (78,56,34,12 gives 12345678), other sizes hex(4); type 11 gives hex(b); the empty
// name is written @.
const WrittenCase kWrittenCases[] = {
    {"string", u"S", REG_SZ, "a\0b\0\0\0"s, "\"S\"=\"ab\""},
    {"empty string", u"S", REG_SZ, "\0\0"s, "\"S\"=\"\""},
    {"string of no bytes", u"S", REG_SZ, "", "\"S\"=hex(1):"},
    {"odd-sized string", u"S", REG_SZ, "a\0b\0\0"s, "\"S\"=hex(1):61,00,62,00,00"},
    {"string without its zero", u"S", REG_SZ, "a\0b\0"s, "\"S\"=hex(1):61,00,62,00"},
    {"zero inside a string", u"S", REG_SZ, "a\0\0\0b\0\0\0"s,
     "\"S\"=hex(1):61,00,00,00,62,00,00,00"},
    {"line break in a string", u"S", REG_SZ, "a\0\n\0\0\0"s, "\"S\"=hex(1):61,00,0a,00,00,00"},
    {"unpaired surrogate", u"S", REG_SZ, "\x00\xD8\0\0"s, "\"S\"=hex(1):00,d8,00,00"},
    {"tab and quote in a string", u"S", REG_SZ, "\t\0\"\0\0\0"s, "\"S\"=\"\t\\\"\""},
    {"letter beyond the BMP", u"S", REG_SZ, "\x3D\xD8\x00\xDE\0\0"s, "\"S\"=\"\xF0\x9F\x98\x80\""},
    {"dword", u"D", REG_DWORD, "\x78\x56\x34\x12"s, "\"D\"=dword:12345678"},
    {"dword of three bytes", u"D", REG_DWORD, "\1\2\3"s, "\"D\"=hex(4):01,02,03"},
    {"empty binary", u"B", REG_BINARY, "", "\"B\"=hex:"},
    {"binary", u"B", REG_BINARY, "\xFF\0"s, "\"B\"=hex:ff,00"},
    {"another type", u"Q", 11, "\1\0\0\0\0\0\0\0"s, "\"Q\"=hex(b):01,00,00,00,00,00,00,00"},
    {"default value", u"", REG_DWORD, "\1\0\0\0"s, "@=dword:00000001"},
    {"name with quote and backslash", u"a\"\\b", REG_DWORD, "\0\0\0\0"s,
     "\"a\\\"\\\\b\"=dword:00000000"},
};

// Writes one row, checks the single line it leaves, then reads it back in a new run so the value
// must come from the file, not this run's copy.
void ExpectWrittenAndReadBack(const WrittenCase& c) {
  SCOPED_TRACE(c.what);
  SettingsFolder folder;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kProductKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const auto* data = reinterpret_cast<const BYTE*>(c.bytes.data());
  ASSERT_EQ(
      RegSetValueExW(key, c.name.c_str(), 0, c.type, data, static_cast<DWORD>(c.bytes.size())),
      ERROR_SUCCESS);
  EXPECT_EQ(folder.Stored(), ProductFile(c.line + "\n"));
  RegCloseKey(key);

  folder.StartNewRun();
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kProductKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0;
  // 64 bytes hold every row's value; the size goes in as the buffer's and comes back as the
  // value's length.
  DWORD size = 64;
  BYTE back[64] = {};
  ASSERT_EQ(RegQueryValueExW(key, c.name.c_str(), nullptr, &type, back, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, c.type);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(back), size), c.bytes);
  RegCloseKey(key);
}

TEST(SettingsFile, EveryValueComesBackAsWritten) {
  for (const WrittenCase& c : kWrittenCases) ExpectWrittenAndReadBack(c);
}

// A line break in a value name or key path would split its line, so both are refused with
// ERROR_INVALID_PARAMETER.
TEST(SettingsFile, NamesThatCannotBeALineAreRefused) {
  SettingsFolder folder;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kProductKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  const BYTE one[] = {1, 0, 0, 0};
  EXPECT_EQ(RegSetValueExW(key, u"a\nb", 0, REG_DWORD, one, 4), ERROR_INVALID_PARAMETER);
  HKEY other = nullptr;
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\a\rb", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &other, nullptr),
            ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
  // Only the created key's empty section is in the file; the refused value and key left no trace.
  EXPECT_EQ(folder.Stored(), ProductFile(""));
}

// A save edits the file in place: a file as it stands, and the file after
// WriteDword("Lesson", 3).
struct InPlaceCase {
  const char* what;
  std::string before;
  std::string after;
};

// A section of an unrelated key, placed after the subkey's so the cases show new lines landing
// before it.
const std::string kOtherKey = "[HKEY_CURRENT_USER\\Software\\Other]\n\"B\"=dword:2\n";

// WriteDword's line goes over the last line with the same name in any case, keeping that spelling
// and dropping its continuation lines; else after the last value of the key's last section, ahead
// of trailing comments, junk and blank lines; else right after a bare header; else at the end
// under a new header. substr(9) drops the nine characters of "REGEDIT4\n". A CRLF file gets a CRLF
// line.
const InPlaceCase kInPlaceCases[] = {
    {"the value's line is replaced, the others stay as written",
     ProductFile("\"Flags\"=dword:1\n\"Lesson\"=dword:1\n  \"FontSize\" = dword:12\n"),
     ProductFile("\"Flags\"=dword:1\n\"Lesson\"=dword:00000003\n  \"FontSize\" = dword:12\n")},
    {"the last of several is replaced, in its spelling",
     ProductFile("\"Lesson\"=dword:1\n;c\n\"lesson\"=dword:2\n\"X\"=dword:4\n"),
     ProductFile("\"Lesson\"=dword:1\n;c\n\"lesson\"=dword:00000003\n\"X\"=dword:4\n")},
    {"every line of a continued value is replaced",
     ProductFile("\"Lesson\"=hex(4):01,\\\n  00,00,00\n\"X\"=dword:1\n"),
     ProductFile("\"Lesson\"=dword:00000003\n\"X\"=dword:1\n")},
    {"a new value goes after the last value of the key's last section",
     ProductFile("\"A\"=dword:1\n") + kOtherKey +
         "[HKEY_CURRENT_USER\\software\\lumarith\\kestro (vowels)]\n\"C\"=dword:1\n;comment\n"
         "nonsense\n\n",
     ProductFile("\"A\"=dword:1\n") + kOtherKey +
         "[HKEY_CURRENT_USER\\software\\lumarith\\kestro (vowels)]\n\"C\"=dword:1\n"
         "\"Lesson\"=dword:00000003\n;comment\nnonsense\n\n"},
    {"a section without values: right after its header", ProductFile(";c\n") + kOtherKey,
     ProductFile("\"Lesson\"=dword:00000003\n;c\n") + kOtherKey},
    {"a new key is appended", "REGEDIT4\n; only a comment",
     "REGEDIT4\n; only a comment\n" + ProductFile("\"Lesson\"=dword:00000003\n").substr(9)},
    {"a key of another root is not ours",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Lumarith\\Kestro (Vowels)]\n\"Lesson\"=dword:1\n",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Lumarith\\Kestro (Vowels)]\n\"Lesson\"=dword:1\n" +
         ProductFile("\"Lesson\"=dword:00000003\n").substr(9)},
    {"CRLF lines and odd spacing stay",
     "regedit4\r\n[HKEY_CURRENT_USER\\software\\Lumarith]\r\n  \"FullScreen\" = \"1\"\r\n"
     "[HKEY_CURRENT_USER\\Software\\Lumarith\\Kestro (Vowels)]\r\n\"Bookmarks\"=hex:03,00,\\\r\n"
     "    00,00\r\n",
     "regedit4\r\n[HKEY_CURRENT_USER\\software\\Lumarith]\r\n  \"FullScreen\" = \"1\"\r\n"
     "[HKEY_CURRENT_USER\\Software\\Lumarith\\Kestro (Vowels)]\r\n\"Bookmarks\"=hex:03,00,\\\r\n"
     "    00,00\r\n\"Lesson\"=dword:00000003\r\n"},
    {"a line not UTF-8 stays", ProductFile("\"FontName\"=\"\xC0\xAF\"\n\"Flags\"=dword:1\n"),
     ProductFile("\"FontName\"=\"\xC0\xAF\"\n\"Flags\"=dword:1\n\"Lesson\"=dword:00000003\n")},
    {"an empty file gets its header", "", ProductFile("\"Lesson\"=dword:00000003\n")},
};

TEST(SettingsFile, ASaveChangesOnlyItsOwnLines) {
  for (const InPlaceCase& c : kInPlaceCases) {
    SCOPED_TRACE(c.what);
    SettingsFolder folder;
    folder.Store(c.before);
    EXPECT_EQ(WriteDword(u"Lesson", 3), 1);
    EXPECT_EQ(folder.Stored(), c.after);
    EXPECT_TRUE(folder.KeptAside().empty());
  }
}

// Someone edits the file between the reader's first read and its saves.
TEST(SettingsFile, EditsMadeDuringTheRunSurviveItsSaves) {
  SettingsFolder folder;
  folder.Store(ProductFile("\"Flags\"=dword:00000001\n"));
  EXPECT_EQ(ReadDword(u"Flags", 0), 1u);  // the first read
  const std::string edited =
      "REGEDIT4\n"
      "; my switches\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Lumarith]\n"
      "\"FullScreen\"=dword:00000001\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Lumarith\\Kestro (Vowels)]\n"
      "\"Flags\"=dword:00000001\n"
      "what is this\n"
      "\"Mine\"=\"kept\"\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Other Program]\n"
      "\"Window\"=hex:01,02\n";
  // Another program replaces the whole file between that read and the saves, adding a comment, a
  // parent-key value, a junk line and "Mine".
  folder.Store(edited);
  EXPECT_EQ(WriteDword(u"Flags", 0x2A), 1);
  EXPECT_EQ(WriteDword(u"Lesson", 3), 1);
  std::string expected = edited;
  // 22 is the length of "\"Flags\"=dword:00000001": 7 for the quoted name, 1 for '=', 6 for
  // "dword:" and 8 digits.
  expected.replace(expected.find("\"Flags\"=dword:00000001"), 22, "\"Flags\"=dword:0000002a");
  // The new value lands after "Mine", the section's last value, before the blank line ahead of the
  // next section; +1 steps past the newline ending that line.
  expected.insert(expected.find("\n\n[HKEY_CURRENT_USER\\Software\\Other") + 1,
                  "\"Lesson\"=dword:00000003\n");
  EXPECT_EQ(folder.Stored(), expected);

  // The appended line falls in the last, unrelated section; creating a new key then adds a blank
  // line and its header after it.
  folder.Store(folder.Stored() + "\"Late\"=dword:00000007\n");
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Third", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(folder.Stored(), expected + "\"Late\"=dword:00000007\n\n"
                                        "[HKEY_CURRENT_USER\\Software\\Third]\n");
  EXPECT_TRUE(folder.KeptAside().empty());

  LPWSTR mine = ReadWideString(u"Mine");
  EXPECT_EQ(mine, nullptr) << "reads give the file as the run first read it, with its own saves";
  std::free(mine);
  EXPECT_EQ(ReadDword(u"Lesson", 0), 3u);
}

// A stored file that cannot be read at all: reads give the defaults, the
// first save keeps the whole file aside and starts a new file.
struct DamagedCase {
  const char* what;
  std::string file;
};

// Three ways a file is unreadable as a whole: no REGEDIT4 first line, binary bytes, and a size
// over 4 MiB, here the header plus 4 MiB of ';'.
const DamagedCase kDamagedCases[] = {
    {"no header", "[HKEY_CURRENT_USER\\Software\\Lumarith\\Kestro (Vowels)]\n\"Flags\"=dword:1\n"},
    {"binary junk", "\0\1\2\xFF\n\n"s},
    {"larger than 4 MiB", "REGEDIT4\n" + std::string(4 * 1024 * 1024, ';')},
};

// Reading names the damaged file on stderr and gives defaults without touching it; the first save
// moves it aside under a ".damaged-" name and starts a new file holding only its value. Later
// saves keep nothing more aside until the file is damaged again.
void ExpectKeptAside(const DamagedCase& c) {
  SCOPED_TRACE(c.what);
  SettingsFolder folder;
  folder.Store(c.file);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReadDword(u"Flags", 0), 0u);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(folder.File().string()), std::string::npos) << said;
  EXPECT_EQ(folder.Stored(), c.file) << "reading changes nothing";
  EXPECT_TRUE(folder.KeptAside().empty());

  testing::internal::CaptureStderr();
  EXPECT_EQ(WriteDword(u"Lesson", 3), 1);
  const std::string saidOnSave = testing::internal::GetCapturedStderr();
  EXPECT_NE(saidOnSave.find(".damaged-"), std::string::npos) << saidOnSave;
  EXPECT_EQ(folder.KeptAside(), std::vector<std::string>{c.file});
  EXPECT_EQ(folder.Stored(), ProductFile("\"Lesson\"=dword:00000003\n"));

  EXPECT_EQ(WriteDword(u"Lesson", 4), 1);
  EXPECT_EQ(folder.KeptAside().size(), 1u) << "kept aside once";

  folder.Store(c.file);  // damaged again during the run
  testing::internal::CaptureStderr();
  EXPECT_EQ(WriteDword(u"Lesson", 5), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(folder.KeptAside().size(), 2u);
  EXPECT_EQ(folder.Stored(), ProductFile("\"Lesson\"=dword:00000005\n"));
}

TEST(SettingsFile, DamagedFilesAreKeptAsideBeforeTheFirstSave) {
  for (const DamagedCase& c : kDamagedCases) ExpectKeptAside(c);
}

TEST(SettingsFile, LinesNotUnderstoodAreReportedOnceAndLeftInPlace) {
  SettingsFolder folder;
  const std::string file = ProductFile("\"Flags\"=dword:zz\n;a comment\nnonsense\n");
  folder.Store(file);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReadDword(u"Flags", 9), 9u);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("2 line(s) not understood (the first: line 4)"), std::string::npos) << said;
  testing::internal::CaptureStderr();
  EXPECT_EQ(WriteDword(u"Lesson", 3), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(folder.Stored(),
            ProductFile("\"Lesson\"=dword:00000003\n\"Flags\"=dword:zz\n;a comment\nnonsense\n"))
      << "no value was read, so the new one goes right after the header";
  EXPECT_TRUE(folder.KeptAside().empty());
}

// Two programs saving into the file at the same time lose nothing.
TEST(SettingsFile, SavesOfTwoProcessesAtOnceKeepBoth) {
  SettingsFolder folder;  // the children inherit XDG_CONFIG_HOME
  // Each child writes 100 values, each in its own save, so the two processes' saves interleave
  // many times.
  constexpr int kCount = 100;
  const std::string count = std::to_string(kCount);
  std::vector<pid_t> children;
  for (const char* prefix : {"a", "b"}) {
    // The writer program's path comes from a build macro; its arguments are the prefix and the
    // count.
    const char* argv[] = {KESTRO_REGISTRY_WRITER, prefix, count.c_str(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, KESTRO_REGISTRY_WRITER, nullptr, nullptr,
                          const_cast<char* const*>(argv), environ),
              0);
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // A new run drops this process's copy, so every read below comes from the file both children
  // saved into.
  folder.StartNewRun();
  for (const char* prefix : {"a", "b"}) {
    for (int i = 0; i < kCount; ++i) {
      const std::string name = prefix + std::to_string(i);
      // 999 is never written, so it marks a value lost by one process's save.
      EXPECT_EQ(ReadDword(std::u16string(name.begin(), name.end()).c_str(), 999),
                static_cast<DWORD>(i))
          << name;
    }
  }
}

TEST(SettingsFile, ASaveGivesUpWhenTheLockIsNotFreed) {
  SettingsFolder folder;
  const std::string file = ProductFile("\"Lesson\"=dword:00000001\n");
  folder.Store(file);
  const std::string lockPath = folder.File().string() + ".lock";
  // The lock lives in its own file, the settings path plus ".lock"; an exclusive flock on it
  // blocks the saves below.
  const int holder = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);  // another program's save that hangs
  testing::internal::CaptureStderr();
  // The save gives up with 0 and names the lock file on stderr.
  EXPECT_EQ(WriteDword(u"Lesson", 3), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(lockPath + " is held by another program"), std::string::npos) << said;
  EXPECT_EQ(folder.Stored(), file);
  // The failed save changed neither the file nor this run's view: Lesson still reads 1.
  EXPECT_EQ(ReadDword(u"Lesson", 0), 1u);
  // Closing the descriptor frees the flock, so the next save goes through.
  close(holder);
  EXPECT_EQ(WriteDword(u"Lesson", 3), 1);
  EXPECT_EQ(folder.Stored(), ProductFile("\"Lesson\"=dword:00000003\n"));
}

TEST(SettingsFile, AFileThatCannotBeSavedChangesNothing) {
  SettingsFolder folder;
  std::filesystem::remove_all(folder.File().parent_path());
  // A regular file now sits where the settings folder must be, so no settings file can be made
  // there.
  std::ofstream(folder.File().parent_path()) << "a file where the folder should be";
  EXPECT_EQ(WriteDword(u"Lesson", 3), 0);
  EXPECT_EQ(ReadDword(u"Lesson", 7), 7u);
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kProductKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND)
      << "the key was not created either";
}

TEST(SettingsFile, WithoutXdgConfigHomeItLivesInDotConfig) {
  SettingsFolder folder;
  // UseHomeInstead gives the path the file takes without XDG_CONFIG_HOME; the save must create it
  // there.
  const std::filesystem::path file = folder.UseHomeInstead();
  EXPECT_EQ(WriteDword(u"Lesson", 3), 1);
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

}  // namespace
