// The reader as a desktop starts it: --version and --help answered without
// a display, one clear line and status 1 where there is no display to show
// it on, and `cmake --install` laying out the program, its menu entry and
// its icons where a desktop looks for them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
  int status;
  std::string out;
  std::string err;
};

std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class Desktop : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) /
           ("kestro-desktop-" + std::to_string(getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `command` through the shell with stdout and stderr kept; settings
  // and the instance socket go to the test's own folder.
  Result Run(const std::string& command) const {
    const std::string full = "XDG_CONFIG_HOME='" + dir_.string() + "' XDG_RUNTIME_DIR='" +
                             dir_.string() + "' " + command + " >'" + (dir_ / "stdout").string() +
                             "' 2>'" + (dir_ / "stderr").string() + "'";
    const int raw = std::system(full.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(dir_ / "stdout"),
            ReadText(dir_ / "stderr")};
  }

  fs::path dir_;
};

// The reader with no display of any kind named.
const std::string kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" KESTRO_EXE "'";

TEST_F(Desktop, VersionAndHelpNeedNoDisplay) {
  const Result version = Run(kNoDisplay + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "Kestro (Vowels) 1.84a\n");
  EXPECT_EQ(version.err, "");

  const Result help = Run(kNoDisplay + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* part : {"Usage: kestro", "pointed Hebrew", "Page Down", "Ctrl+Q", "Ctrl+D",
                           "F3", "Lumarith/registry.reg", "XDG_CONFIG_HOME", "--version"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
}

TEST_F(Desktop, WithoutAReachableDisplayOneLineAndStatus1) {
  struct Case {
    const char* name;
    std::string command;
    const char* says;
  };
  const Case cases[] = {
      {"no display named", kNoDisplay, "neither DISPLAY nor WAYLAND_DISPLAY"},
      // No X server has this number; QT_QPA_PLATFORM unset or naming xcb.
      {"an X server that is not there",
       "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:6371 '" KESTRO_EXE "'", ":6371"},
      {"a remote X server that is not there",
       "env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY=127.0.0.1:6371 '" KESTRO_EXE "'",
       "127.0.0.1:6371"},
  };
  for (const Case& c : cases) {
    const Result result = Run(c.command);
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(result.out, "") << c.name;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.name << ": " << result.err;
    EXPECT_EQ(result.err.rfind("kestro: ", 0), 0u) << c.name << ": " << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << c.name << ": " << result.err;
  }
}

TEST_F(Desktop, InstallLaysOutProgramEntryAndIcons) {
  const fs::path prefix = dir_ / "prefix";
  const Result install =
      Run("'" KESTRO_CMAKE "' --install '" KESTRO_BUILD_DIR "' --prefix '" + prefix.string() + "'");
  ASSERT_EQ(install.status, 0) << install.out << install.err;

  const fs::path program = prefix / "bin/kestro";
  ASSERT_TRUE(fs::exists(program));
  EXPECT_EQ(Run("'" + program.string() + "' --version").out, "Kestro (Vowels) 1.84a\n");

  const fs::path entry = prefix / "share/applications/kestro.desktop";
  const std::string text = ReadText(entry);
  for (const char* line : {"Type=Application\n", "Name=Kestro (Vowels)\n", "Name[he]=", "Comment=",
                           "Exec=kestro\n", "Icon=kestro\n", "Categories=Education;Literature;\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;

  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::string png = ReadText(prefix / "share/icons/hicolor" / name / "apps/kestro.png");
    ASSERT_GT(png.size(), 24u) << name;
    EXPECT_EQ(png.substr(1, 3), "PNG") << name;
    // Width and height, big-endian, in the IHDR chunk; 6 is RGB with alpha.
    const auto field = [&](std::size_t at) {
      return (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(field(16), size) << name;
    EXPECT_EQ(field(20), size) << name;
    EXPECT_EQ(png[25], 6) << name;
  }

  if (const char* validator = KESTRO_DESKTOP_FILE_VALIDATE; *validator != '\0') {
    const Result valid = Run(std::string("'") + validator + "' '" + entry.string() + "'");
    EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
    EXPECT_EQ(valid.out + valid.err, "");
  }
}

}  // namespace
