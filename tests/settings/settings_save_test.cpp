// Saves that never make the settings file worse: a full disk, a failure or
// a kill at each step of a save, two readers on one file, several values
// in one transaction, and things that are no settings file at its place.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/registry_testing.h"
#include "settings/registry_helpers.h"
#include "tests/settings/settings_folder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr SaveStep kSteps[] = {SaveStep::CreateTemporary, SaveStep::Write,  SaveStep::SyncFile,
                               SaveStep::CloseFile,       SaveStep::Rename, SaveStep::SyncFolder};

// Files beside the settings file other than the file itself, its lock and
// what was kept aside: what a save left behind.
std::vector<std::string> LeftBehind(const SettingsFolder& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.File().parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name != "registry.reg" && name != "registry.reg.lock" &&
        !name.starts_with("registry.reg.damaged-"))
      names.push_back(name);
  }
  return names;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Clears the fault whatever happens in the test.
struct SaveFaultScope {
  SaveFaultScope(SaveStep step, SaveFault fault) { TestSettingsSaveFault(step, fault); }
  ~SaveFaultScope() { TestSettingsSaveFault(SaveStep::CreateTemporary, SaveFault::None); }
};

const std::string kOldFile = ProductFile("\"Lesson\"=dword:00000002\n; by hand\n");
const std::string kNewFile = ProductFile("\"Lesson\"=dword:00000003\n; by hand\n");

TEST(SettingsSave, AFailedStepLeavesTheOldFileAndSaysWhyOnce) {
  for (SaveStep step : kSteps) {
    SCOPED_TRACE(static_cast<int>(step));
    SettingsFolder folder;
    folder.Store(kOldFile);
    EXPECT_EQ(ReadDword(u"Lesson", 0), 2u);
    testing::internal::CaptureStderr();
    {
      const SaveFaultScope fault(step, SaveFault::Fail);
      EXPECT_EQ(WriteDword(u"Lesson", 3), 0);
      EXPECT_EQ(WriteDword(u"Lesson", 4), 0);  // the same failure is not said again
    }
    const std::vector<std::string> said = Lines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("The settings could not be saved to " + folder.File().string() +
                           ": Input/output error"),
              std::string::npos)
        << said[0];
    // Once renamed, the new file is whole; only the folder's sync failed.
    const std::string expected =
        step == SaveStep::SyncFolder ? ProductFile("\"Lesson\"=dword:00000004\n; by hand\n")
                                     : kOldFile;
    EXPECT_EQ(folder.Stored(), expected);
    EXPECT_EQ(LeftBehind(folder), std::vector<std::string>{});
    EXPECT_EQ(ReadDword(u"Lesson", 0), 2u) << "the run's copy holds what was saved";

    EXPECT_EQ(WriteDword(u"Lesson", 3), 1);
    EXPECT_EQ(folder.Stored(), kNewFile);
  }
}

// A process killed just before each step of a save leaves the old file or
// the new one, whole; the next save removes what it left.
TEST(SettingsSave, AKillAtAnyStepLeavesAWholeFile) {
  for (SaveStep step : kSteps) {
    SCOPED_TRACE(static_cast<int>(step));
    SettingsFolder folder;  // the child inherits XDG_CONFIG_HOME
    folder.Store(kOldFile);
    const std::string stepNumber = std::to_string(static_cast<int>(step));
    const char* argv[] = {KESTRO_REGISTRY_WRITER, "Lesson", "1", stepNumber.c_str(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, KESTRO_REGISTRY_WRITER, nullptr, nullptr,
                          const_cast<char* const*>(argv), environ),
              0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const std::string withValue =
        ProductFile("\"Lesson\"=dword:00000002\n\"Lesson0\"=dword:00000000\n; by hand\n");
    const bool renamed = step == SaveStep::SyncFolder;
    EXPECT_EQ(folder.Stored(), renamed ? withValue : kOldFile);

    EXPECT_EQ(WriteDword(u"Lesson", 3), 1);
    EXPECT_EQ(LeftBehind(folder), std::vector<std::string>{});
  }
}

// A file system with no room for a second copy of the settings file: a
// small tmpfs where this process may mount one, else a file size limit on
// this process. Either way the kernel refuses the temporary file's write.
class NoRoomLeft {
 public:
  explicit NoRoomLeft(const fs::path& folder) : folder_(folder) {
    fs::create_directories(folder);
    mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
    getrlimit(RLIMIT_FSIZE, &savedLimit_);
  }
  // Call once the file is in place.
  void Fill() {
    if (mounted_) return;
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit = savedLimit_;
    limit.rlim_cur = 16 * 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~NoRoomLeft() {
    setrlimit(RLIMIT_FSIZE, &savedLimit_);
    signal(SIGXFSZ, SIG_DFL);
    if (mounted_) umount(folder_.c_str());
  }
  bool Mounted() const { return mounted_; }

 private:
  fs::path folder_;
  bool mounted_ = false;
  rlimit savedLimit_{};
};

TEST(SettingsSave, AFullDiskLosesNothing) {
  SettingsFolder folder;
  NoRoomLeft disk(folder.File().parent_path());
  const std::string file =
      ProductFile("\"FontName\"=\"Ezra SIL\"\n\"Lesson\"=dword:00000002\n; " +
                  std::string(40 * 1024, 'x') + "\n");
  folder.Store(file);
  EXPECT_EQ(ReadDword(u"Lesson", 0), 2u);
  disk.Fill();
  testing::internal::CaptureStderr();
  EXPECT_EQ(WriteDword(u"Lesson", 3), 0);
  const std::vector<std::string> said = Lines(testing::internal::GetCapturedStderr());
  ASSERT_EQ(said.size(), 1u);
  const std::string reason = disk.Mounted() ? "No space left on device" : "File too large";
  EXPECT_NE(said[0].find(reason + " (writing)"), std::string::npos) << said[0];
  EXPECT_EQ(folder.Stored(), file);
  EXPECT_EQ(LeftBehind(folder), std::vector<std::string>{});
}

// A folder the reader may not write to: a read-only tmpfs where this
// process may mount one, else a folder without write permission (which
// binds only a process that is not root).
TEST(SettingsSave, AReadOnlyFolderLosesNothing) {
  SettingsFolder folder;
  const fs::path parent = folder.File().parent_path();
  fs::create_directories(parent);
  const bool mounted = mount("tmpfs", parent.c_str(), "tmpfs", 0, "size=64k") == 0;
  if (!mounted && geteuid() == 0) GTEST_SKIP() << "root without a mount: nothing is read-only";
  folder.Store(kOldFile);
  EXPECT_EQ(ReadDword(u"Lesson", 0), 2u);
  if (mounted) {
    ASSERT_EQ(mount(nullptr, parent.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  } else {
    fs::permissions(parent, fs::perms::owner_read | fs::perms::owner_exec);
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(WriteDword(u"Lesson", 3), 0);
  const std::vector<std::string> said = Lines(testing::internal::GetCapturedStderr());
  EXPECT_EQ(folder.Stored(), kOldFile);
  if (mounted) umount(parent.c_str());
  if (!mounted) fs::permissions(parent, fs::perms::owner_all);
  ASSERT_EQ(said.size(), 1u);
  const std::string reason = mounted ? "Read-only file system" : "Permission denied";
  EXPECT_NE(said[0].find("The settings could not be saved to " + folder.File().string() + ": " +
                         reason),
            std::string::npos)
      << said[0];
}

// Another reader saved into the file since this run read it.
TEST(SettingsSave, OnlyWhatTheRunChangedIsWritten) {
  SettingsFolder folder;
  folder.Store(ProductFile("\"Lesson\"=dword:00000002\n\"Bookmarks\"=hex:03,00,00,00\n"));
  BYTE* bookmarks = ReadBlob(u"Bookmarks");
  std::free(bookmarks);
  EXPECT_EQ(ReadDword(u"Lesson", 0), 2u);
  folder.Store(ProductFile("\"Lesson\"=dword:00000007\n\"Bookmarks\"=hex:03,00,05,00,00,00\n"));

  const BYTE loaded[] = {3, 0, 0, 0};
  EXPECT_EQ(WriteBlob(u"Bookmarks", loaded, sizeof loaded), 1);
  EXPECT_EQ(WriteDword(u"Lesson", 2), 1);
  EXPECT_EQ(folder.Stored(),
            ProductFile("\"Lesson\"=dword:00000007\n\"Bookmarks\"=hex:03,00,05,00,00,00\n"))
      << "values as the run read them are not written: the other reader's stay";

  EXPECT_EQ(WriteDword(u"Lesson", 4), 1);
  EXPECT_EQ(folder.Stored(),
            ProductFile("\"Lesson\"=dword:00000004\n\"Bookmarks\"=hex:03,00,05,00,00,00\n"))
      << "a value the run changed: the later save wins";
}

TEST(SettingsSave, ATransactionSavesOnceWithEverything) {
  SettingsFolder folder;
  folder.Store(kOldFile);
  EXPECT_EQ(ReadDword(u"Lesson", 0), 2u);
  const fs::path parent = folder.File().parent_path();
  WriteFile(parent / "registry.reg.saving-Ab12Z9", "left by a killed save");
  WriteFile(parent / "registry.reg.backup", "the reader's own copy");
  struct stat before {};
  ASSERT_EQ(stat(folder.File().c_str(), &before), 0);

  RegBeginTransaction();
  EXPECT_EQ(WriteDword(u"Lesson", 2), 1);
  EXPECT_EQ(RegCommitTransaction(), ERROR_SUCCESS);
  struct stat unchanged {};
  ASSERT_EQ(stat(folder.File().c_str(), &unchanged), 0);
  EXPECT_EQ(unchanged.st_ino, before.st_ino) << "nothing changed, nothing saved";

  RegBeginTransaction();
  EXPECT_EQ(WriteDword(u"Lesson", 5), 1);
  EXPECT_EQ(WriteDword(u"LastPosition", 30), 1);
  EXPECT_EQ(WriteDword(u"Lesson", 6), 1);
  EXPECT_EQ(folder.Stored(), kOldFile) << "nothing is written before the commit";
  EXPECT_EQ(ReadDword(u"Lesson", 0), 2u);
  EXPECT_EQ(RegCommitTransaction(), ERROR_SUCCESS);
  EXPECT_EQ(folder.Stored(), ProductFile("\"Lesson\"=dword:00000006\n"
                                         "\"LastPosition\"=dword:0000001e\n; by hand\n"));
  EXPECT_EQ(LeftBehind(folder), std::vector<std::string>{"registry.reg.backup"});

  RegBeginTransaction();
  EXPECT_EQ(WriteDword(u"Lesson", 7), 1);
  EXPECT_EQ(WriteDword(u"LastPosition", 31), 1);
  {
    const SaveFaultScope fault(SaveStep::Rename, SaveFault::Fail);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RegCommitTransaction(), ERROR_CANTWRITE);
    testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(ReadDword(u"Lesson", 0), 6u) << "a failed commit keeps none of its values";
  EXPECT_EQ(ReadDword(u"LastPosition", 0), 30u);
}

// Things that are no settings file stand at its place: none is opened for
// a read that could wait; each is moved aside with one line on stderr.
TEST(SettingsSave, WhatIsNoFileIsMovedAsideAtOnce) {
  const struct {
    const char* what;
    void (*make)(const fs::path&);
  } cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"a FIFO", [](const fs::path& p) { mkfifo(p.c_str(), 0600); }},
      {"a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsFolder folder;
    fs::create_directories(folder.File().parent_path());
    c.make(folder.File());
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadDword(u"Lesson", 9), 9u);
    const std::vector<std::string> said = Lines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("is not a regular file; it was moved to"), std::string::npos)
        << said[0];
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.File())));
    EXPECT_EQ(WriteDword(u"Lesson", 3), 1);
    EXPECT_EQ(folder.Stored(), ProductFile("\"Lesson\"=dword:00000003\n"));
  }
}

TEST(SettingsSave, WhatCannotBeMovedAsideMeansDefaultsAndNoSaves) {
  SettingsFolder folder;
  fs::create_directories(folder.File());
  const SaveFaultScope fault(SaveStep::MoveAside, SaveFault::Fail);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReadDword(u"Lesson", 9), 9u);
  EXPECT_EQ(WriteDword(u"Lesson", 3), 0);
  const std::vector<std::string> said = Lines(testing::internal::GetCapturedStderr());
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("cannot be moved aside"), std::string::npos) << said[0];
  EXPECT_NE(said[0].find("cannot be saved"), std::string::npos) << said[0];
  EXPECT_TRUE(fs::is_directory(folder.File()));
}

}  // namespace
