// kestro-book as a user runs it: build then unpack gives the compiled
// records, pack then unpack gives the input back, damaged containers give
// the buffer error and status 1, faulty sources are named with line and
// column.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/kestro-book/book_source.h"
#include "tools/kestro-book/container_writer.h"
#include "tools/kestro-book/file_io.h"
#include "tests/support/generated_data.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;

// Exit status (-1 unless the program exited normally), stdout as bytes and stderr as text.
struct Result {
  int status;
  Bytes out;
  std::string err;
};

class KestroBook : public testing::Test {
 protected:
  // One folder per process and test name under gtest's temp dir, emptied first so that leftovers
  // from an earlier run do not count.
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) /
           ("kestro-book-" + std::to_string(getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Writes the bytes into the test folder and returns the path, ready to pass to Run.
  std::string Write(const std::string& name, const Bytes& bytes) const {
    WriteFileBytes(Path(name), bytes);
    return Path(name);
  }

  // Runs kestro-book with the arguments (each quoted), stdout and stderr kept.
  Result Run(const std::vector<std::string>& args) const {
    // KESTRO_BOOK_EXE is spliced in as a string literal; each argument is wrapped in single
    // quotes, so spaces and an empty argument reach the program as one argument each.
    std::string command = "'" KESTRO_BOOK_EXE "'";
    for (const std::string& a : args) command += " '" + a + "'";
    // Both streams go to files that each Run overwrites, read back once the command has ended.
    command += " >'" + Path("stdout") + "' 2>'" + Path("stderr") + "'";
    const int raw = std::system(command.c_str());
    // WEXITSTATUS holds only for a normal exit; anything else, such as a signal, gives -1.
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return {status, ReadFileBytes(Path("stdout")), ReadFileText(Path("stderr"))};
  }

  fs::path dir_;
};

TEST_F(KestroBook, BuildThenUnpackGivesTheCompiledRecords) {
  // Builds from the real sources, then unpacks each container and compares it with the same source
  // compiled in process.
  const std::string src = KESTRO_SOURCE_DIR "/res/book";
  const Result build = Run({"build", src, Path("out")});
  ASSERT_EQ(build.status, 0) << build.err;
  // n runs one past kArticleCount; that last pass is the index.
  for (int n = 1; n <= kArticleCount + 1; ++n) {
    const bool index = n > kArticleCount;
    const std::string source = src + "/" + (index ? kIndexFileName : ArticleFileName(n));
    Diagnostics errors;
    const Bytes expected = index ? CompileIndex(source, ReadFileText(source), errors)
                                 : CompileArticle(source, ReadFileText(source), errors);
    // Containers are named by number: 1000 + n for Article n, 32767 for the index.
    const Result unpack = Run({"unpack", Path("out/" + std::to_string(index ? 32767 : 1000 + n))});
    EXPECT_EQ(unpack.status, 0) << source << ": " << unpack.err;
    EXPECT_EQ(unpack.out, expected) << source;
  }
}

TEST_F(KestroBook, PackThenUnpackGivesTheInputBack) {
  struct Case {
    const char* name;
    Bytes data;
  };
  // Empty and one-byte input, random and text-like data, 65535 zeros, and a 2047-byte period
  // repeated to 65535 bytes.
  const Case cases[] = {
      {"empty", {}},
      {"one byte", {0x80}},
      {"random 40000", generated::RandomBytes(40000, 1)},
      {"text-like 65535", generated::TextLike(65535, 2)},
      {"zeros 65535", Bytes(65535, 0)},
      {"period 2047", generated::Repeating(65535, 2047)},
  };
  for (const Case& c : cases) {
    const Result pack = Run({"pack", Write("raw", c.data)});
    ASSERT_EQ(pack.status, 0) << c.name << ": " << pack.err;
    const Result unpack = Run({"unpack", Write("container", pack.out)});
    EXPECT_EQ(unpack.status, 0) << c.name << ": " << unpack.err;
    EXPECT_EQ(unpack.out, c.data) << c.name;
  }
}

TEST_F(KestroBook, PackRefusesDataTheContainerCannotHold) {
  // 65535 random bytes do not fit, while 65535 text-like bytes do; a refused pack writes nothing
  // to stdout.
  const Result pack = Run({"pack", Write("raw", generated::RandomBytes(65535, 3))});
  EXPECT_EQ(pack.status, 1);
  EXPECT_NE(pack.err.find("more than a container holds"), std::string::npos) << pack.err;
  EXPECT_TRUE(pack.out.empty());
}

TEST_F(KestroBook, PackTakesArticleNumbers1To254AndIndex) {
  const std::string raw = Write("raw", generated::TextLike(500, 6));
  // Each accepted number must give a container that show reads with nothing on stderr.
  for (const char* number : {"1", "12", "254", "index"}) {
    const Result pack = Run({"pack", raw, number});
    ASSERT_EQ(pack.status, 0) << number << ": " << pack.err;
    const Result show = Run({"show", Write("container", pack.out)});
    EXPECT_EQ(show.status, 0) << number << ": " << show.err;
    EXPECT_EQ(show.err, "") << number;
  }
  // 255 marks the index in the container: an Article packed so would read
  // as a damaged index.
  const Result kept = Run({"pack", raw, "255"});
  EXPECT_EQ(kept.status, 1);
  EXPECT_EQ(kept.err,
            "Article number 255 is kept for the index: pack the index as `index`, an Article "
            "as 1 to 254\n");
  EXPECT_TRUE(kept.out.empty());
  // Zero, numbers past 255, trailing letters, a minus sign, the empty string and a wrongly cased
  // index all get the general refusal, quoting the argument as given.
  for (const char* number : {"0", "256", "65535", "3x", "-1", "", "Index"}) {
    const Result refused = Run({"pack", raw, number});
    EXPECT_EQ(refused.status, 1) << number;
    EXPECT_EQ(refused.err, "not an Article number: " + std::string(number) + " (1 to 254, or index)\n")
        << number;
    EXPECT_TRUE(refused.out.empty()) << number;
  }
}

TEST_F(KestroBook, DamagedContainersGiveTheBufferError) {
  // A good container of 3000 text-like bytes as Article 3, from which the damaged cases are made.
  const Bytes good = PackContainer(generated::TextLike(3000, 4), ArticleNumbers(3));
  // `good` with the big-endian header field at `offset` set to `value`.
  auto withField = [&](std::size_t offset, unsigned value) {
    Bytes bytes = good;
    bytes[offset] = static_cast<BYTE>(value >> 8);
    bytes[offset + 1] = static_cast<BYTE>(value & 0xFF);
    return bytes;
  };
  // The big-endian field at offset 8 as the good container holds it, so that "U one larger" sets
  // it exactly one past its real value.
  const unsigned length = (good[8] << 8) | good[9];
  struct Case {
    const char* name;
    Bytes container;
  };
  // Cut files, header fields set out of range, a hand-made container and random bytes must all
  // fail the same way.
  const Case cases[] = {
      {"empty file", {}},
      {"header cut short", Bytes(good.begin(), good.begin() + 7)},
      {"data cut short", Bytes(good.begin(), good.begin() + 200)},
      {"U one larger", withField(8, length + 1)},
      {"C = 0", withField(6, 0)},
      {"L below 5", withField(0, 4)},
      {"distance 0 at the start", {0, 10, 0, 1, 0, 1, 0, 2, 0, 5, 0x80, 0x00, 0, 0, 0, 0}},
      {"random bytes", generated::RandomBytes(300, 5)},
  };
  for (const Case& c : cases) {
    // Both verbs must give status 1, that one message and no output.
    for (const char* verb : {"unpack", "show"}) {
      const Result result = Run({verb, Write("container", c.container)});
      EXPECT_EQ(result.status, 1) << c.name << ", " << verb;
      EXPECT_EQ(result.err, "UnCompress() buffer error!\n") << c.name << ", " << verb;
      EXPECT_TRUE(result.out.empty()) << c.name << ", " << verb;
    }
  }
}

TEST_F(KestroBook, BuildNamesTheFaultsOfTheSources) {
  const std::string text = "כּוֹתֶרֶת\nא. אוֹר\n";
  fs::create_directories(Path("src"));
  for (int n = 1; n <= kArticleCount; ++n) {
    // Only Article 3 has a fault, U+05BD placed after the points of the first letter in its second
    // paragraph's word; the message also names the letter it sits on.
    const std::string body = n == 3 ? "כּוֹתֶרֶת\nא. אוֹר\nב. בְּ\u05BDרֵאשִׁית\n" : text;
    Write("src/" + ArticleFileName(n), Bytes(body.begin(), body.end()));
  }
  std::string labels;
  // One label per Article, so that the index is well formed and only the Article fault stops the
  // build.
  for (int n = 1; n <= kArticleCount; ++n) labels += "חֹדֶשׁ\n";
  Write("src/index.txt", Bytes(labels.begin(), labels.end()));

  const Result build = Run({"build", Path("src"), Path("out")});
  EXPECT_EQ(build.status, 1);
  EXPECT_EQ(build.err, Path("src/article03.txt") +
                           ":3:7: U+05BD cannot be written in the text code (on U+05D1)\n");
  // A failed build leaves no output folder behind.
  EXPECT_FALSE(fs::exists(Path("out")));
}

TEST_F(KestroBook, BuildCountsColumnsAsAnEditorShowsThem) {
  struct Case {
    const char* name;
    std::string paragraph;
    const char* column;
  };
  // The fault is the Latin x after the paragraph's number.
  const Case cases[] = {
      {"from the first character", "א. x", ":2:4:"},
      {"leading spaces counted", "   א. x", ":2:7:"},
      {"a leading tab reaches column 9", "\tא. x", ":2:12:"},
      {"a tab after spaces reaches the same stop", "  \tא. x", ":2:12:"},
      {"vowel points count one each", "א. אָבְ x", ":2:9:"},
  };
  for (const Case& c : cases) {
    // The source folder is rebuilt for each case, so Article 2 holds only this case's paragraph.
    fs::remove_all(Path("src"));
    fs::create_directories(Path("src"));
    for (int n = 1; n <= kArticleCount; ++n) {
      const std::string body = "כּוֹתֶרֶת\n" + (n == 2 ? c.paragraph : std::string("א. אוֹר")) + "\n";
      Write("src/" + ArticleFileName(n), Bytes(body.begin(), body.end()));
    }
    std::string labels;
    for (int n = 1; n <= kArticleCount; ++n) labels += "חֹדֶשׁ\n";
    Write("src/index.txt", Bytes(labels.begin(), labels.end()));

    const Result build = Run({"build", Path("src"), Path("out")});
    EXPECT_EQ(build.status, 1) << c.name;
    EXPECT_EQ(build.err, Path("src/article02.txt") + c.column +
                             " U+0078 cannot be written in the text code\n")
        << c.name;
  }
}

}  // namespace
