// The book as the program carries it: every Article and the index load from
// the embedded table and have the shape the reader relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "res/book_resources.h"
#include "store/article_store.h"
#include "store/container.h"
#include "tests/support/message_log.h"

namespace {

using Bytes = std::vector<BYTE>;

// Articles are numbered 1 to 12 and kept in containers 1001 to 1012; the index is the thirteenth
// container, id 32767.
constexpr int kArticleCount = 12;
// The paragraph numbers, Hebrew numerals, in the text code and display
// order: the last letter first. Alef 97 ... tet 105, yod 106, kaf 108,
// lamed 109.
const Bytes kNumbers[] = {
    {97},       {98},       {99},       {100},      {101},      {102},      {103},
    {104},      {105},      {106},      {97, 106},  {98, 106},  {99, 106},  {100, 106},
    {102, 105}, {103, 105}, {103, 106}, {104, 106}, {105, 106}, {108},      {97, 108},
    {98, 108},  {99, 108},  {100, 108}, {101, 108}, {102, 108}, {103, 108}, {104, 108},
    {105, 108}, {109}};
// Every number hangs in a column of hang level 2, in every Article.
constexpr BYTE kNumberHang = 0x80;

// SetUp builds the resource table into table_ and installs it; TearDown installs an empty table of
// size 0. Because table_ is a member, the data pointer handed to InstallResources stays valid from
// SetUp to TearDown.
class ShippedBook : public testing::Test {
 protected:
  void SetUp() override {
    table_.clear();
    AddBookResources(table_);
    InstallResources(table_.data(), table_.size());
  }
  void TearDown() override { InstallResources(nullptr, 0); }

  // Finds the RCDATA resource with this id, writes its byte count to *size and returns a pointer
  // to its bytes.
  static const BYTE* Container(WORD id, DWORD* size) {
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_RCDATA);
    *size = SizeofResource(nullptr, resource);
    return static_cast<const BYTE*>(LoadResource(nullptr, resource));
  }

  // The decompressed resource, without the added zero byte.
  static Bytes Load(int number) {
    // The log must stay empty while the article loads, so a load that shows any message box fails
    // the test even when a buffer comes back.
    MessageLog log;
    BYTE* buffer = LoadArticle(number);
    EXPECT_NE(buffer, nullptr) << "Article " << number;
    EXPECT_TRUE(log.texts().empty()) << "Article " << number;
    if (buffer == nullptr) return {};
    DWORD size = 0;
    // The container of article n has id n + 1000. Its big-endian word at offset 8 gives the
    // decompressed length.
    const BYTE* container = Container(static_cast<WORD>(number + 1000), &size);
    const unsigned length = ReadBigEndian16(container + 8);
    // The buffer holds `length` bytes followed by one zero. It is copied out and then released
    // with std::free.
    EXPECT_EQ(buffer[length], 0);
    Bytes bytes(buffer, buffer + length);
    std::free(buffer);
    return bytes;
  }

  std::vector<ResourceEntry> table_;
};

// Each container is checked against its header: the payload is the compressed length plus 8, and
// the whole resource is the compressed length plus 14. For example, 100 compressed bytes give a
// payload of 108 and a resource of 114 bytes, ending in four zero bytes.
TEST_F(ShippedBook, HasThirteenContainersAsLaidOut) {
  EXPECT_EQ(table_.size(), 13u);
  std::size_t compressed = 0;
  std::size_t decompressed = 0;
  for (int number = 1; number <= kArticleCount + 1; ++number) {
    const bool index = number > kArticleCount;
    const WORD id = index ? 32767 : static_cast<WORD>(1000 + number);
    DWORD size = 0;
    const BYTE* bytes = Container(id, &size);
    ASSERT_NE(bytes, nullptr) << id;
    ContainerHeader header;
    ASSERT_TRUE(ReadContainerHeader(bytes, size, &header)) << id;
    EXPECT_EQ(header.payloadLength, header.compressedLength + 8) << id;
    EXPECT_EQ(size, header.compressedLength + 14) << id;
    // Bytes 2 to 5 hold two big-endian words. For an article both equal its number; for the index
    // they are 1 and 255.
    EXPECT_EQ(ReadBigEndian16(bytes + 2), index ? 1u : unsigned(number)) << id;
    EXPECT_EQ(ReadBigEndian16(bytes + 4), index ? 255u : unsigned(number)) << id;
    EXPECT_EQ(Bytes(bytes + size - 4, bytes + size), Bytes(4, 0)) << id;
    if (!index) {
      compressed += header.compressedLength;
      decompressed += header.length;
    }
  }
  // Only the twelve articles are summed, so the index does not count. The articles together must
  // shrink to at most 65 percent: 6500 compressed of 10000 passes, 6501 fails.
  EXPECT_LE(static_cast<double>(compressed), 0.65 * static_cast<double>(decompressed))
      << compressed << " of " << decompressed << " bytes";
}

// An article is a run of records, each an attribute byte, an indent byte, non-empty text and a
// zero. The title comes first (0xDC, indent 0), then paragraphs (0xB1, indent kNumberHang). A zero
// attribute byte ends the run, and exactly three zero bytes close the article.
TEST_F(ShippedBook, EveryArticleIsATitleAndNumberedParagraphs) {
  for (int number = 1; number <= kArticleCount; ++number) {
    const Bytes article = Load(number);
    ASSERT_GE(article.size(), 3u) << "Article " << number;
    std::size_t pos = 0;
    std::size_t paragraphs = 0;
    Bytes indents;
    while (pos < article.size() && article[pos] != 0) {
      const BYTE attr = article[pos];
      const BYTE indent = article[pos + 1];
      std::size_t end = pos + 2;
      while (end < article.size() && article[end] != 0) ++end;
      // A record whose text reaches the end of the buffer without a zero has no terminator and
      // stops the test here.
      ASSERT_LT(end, article.size()) << "Article " << number << ": record at " << pos << " has no end";
      const Bytes text(article.begin() + pos + 2, article.begin() + end);
      ASSERT_FALSE(text.empty()) << "Article " << number << " at " << pos;
      if (pos == 0) {
        EXPECT_EQ(attr, 0xDC) << "Article " << number << ": title";
        EXPECT_EQ(indent, 0x00) << "Article " << number << ": title";
      } else {
        EXPECT_EQ(attr, 0xB1) << "Article " << number << " at " << pos;
        indents.push_back(indent);
        // Only 30 paragraph numbers are listed, so a thirty-first paragraph fails.
        ASSERT_LT(paragraphs, std::size(kNumbers)) << "Article " << number;
        // Display order: the number, its letters then ".", comes last, after
        // a space.
        const Bytes& letters = kNumbers[paragraphs];
        // The number is stored as a space, a dot, then its letters. The eleventh paragraph ({97,
        // 106}) must therefore end in the bytes 32, 46, 97, 106.
        Bytes numberWord(2 + letters.size(), ' ');
        numberWord[1] = '.';
        std::copy(letters.begin(), letters.end(), numberWord.begin() + 2);
        // The text must be strictly longer than its number, so every paragraph has words before
        // it.
        ASSERT_GT(text.size(), numberWord.size()) << "Article " << number << " at " << pos;
        EXPECT_EQ(Bytes(text.end() - static_cast<long>(numberWord.size()), text.end()),
                  numberWord)
            << "Article " << number << ", paragraph " << paragraphs + 1;
        ++paragraphs;
      }
      // Skips the zero terminator; pos then points at the next record's attribute byte.
      pos = end + 1;
    }
    EXPECT_GT(paragraphs, 0u) << "Article " << number;
    EXPECT_EQ(indents, Bytes(paragraphs, kNumberHang)) << "Article " << number;
    // The loop stopped at the zero attribute byte. That byte and the two after it must be the last
    // three bytes of the article.
    EXPECT_EQ(pos + 3, article.size()) << "Article " << number << ": the end record is not last";
    EXPECT_EQ(Bytes(article.end() - 3, article.end()), Bytes(3, 0)) << "Article " << number;
  }
}

// Each index entry is a little-endian word 0x4000 + n, the bytes 0x81 and 1, then a non-empty
// zero-terminated label. Entry 3, for example, starts 0x03 0x40 0x81 0x01. Five zero bytes follow
// the twelfth entry.
TEST_F(ShippedBook, IndexNamesArticlesOneToTwelve) {
  const Bytes index = Load(kIndexArticleNumber);
  std::size_t pos = 0;
  for (unsigned n = 1; n <= kArticleCount; ++n) {
    // Requires the four header bytes plus at least one byte beyond them before any of them is
    // read.
    ASSERT_LT(pos + 4, index.size()) << "entry " << n;
    EXPECT_EQ(index[pos] | (index[pos + 1] << 8), 0x4000u + n) << "entry " << n;
    EXPECT_EQ(index[pos + 2], 0x81) << "entry " << n;
    EXPECT_EQ(index[pos + 3], 1) << "entry " << n;
    std::size_t end = pos + 4;
    while (end < index.size() && index[end] != 0) ++end;
    EXPECT_GT(end, pos + 4) << "entry " << n << " has no label";
    pos = end + 1;
  }
  EXPECT_EQ(Bytes(index.begin() + static_cast<long>(pos), index.end()), Bytes(5, 0));
}

}  // namespace
