// Decompressing the shipped book, as every Article change and every search
// across Articles does; and the store's decompressor against a plain
// byte-at-a-time decoder on the same Articles.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <vector>

#include "bench/palmdoc_baseline.h"
#include "platform/resources.h"
#include "res/book_resources.h"
#include "store/article_store.h"
#include "store/container.h"

namespace {

constexpr int kArticleCount = 12;

void InstallBook() {
  static std::vector<ResourceEntry> table;
  if (table.empty()) AddBookResources(table);
  InstallResources(table.data(), table.size());
}

// One Article's compressed data, in place in its resource.
struct CompressedArticle {
  const BYTE* data;
  unsigned compressedLength;
  unsigned length;
};

std::vector<CompressedArticle> BookArticles() {
  InstallBook();
  std::vector<CompressedArticle> articles;
  for (int number = 1; number <= kArticleCount; ++number) {
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(1000 + number), RT_RCDATA);
    const DWORD size = SizeofResource(nullptr, resource);
    const auto* bytes = static_cast<const BYTE*>(LoadResource(nullptr, resource));
    ContainerHeader header;
    if (!ReadContainerHeader(bytes, size, &header)) continue;
    articles.push_back({bytes + kContainerHeaderSize, header.presentLength, header.length});
  }
  return articles;
}

std::size_t TotalLength(const std::vector<CompressedArticle>& articles) {
  std::size_t total = 0;
  for (const CompressedArticle& article : articles) total += article.length;
  return total;
}

void BM_DecompressBook(benchmark::State& state) {
  InstallBook();
  const std::size_t length = TotalLength(BookArticles());
  for (auto _ : state) {
    for (int number = 1; number <= kArticleCount; ++number) {
      BYTE* article = LoadArticle(number);
      benchmark::DoNotOptimize(article);
      std::free(article);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
}
BENCHMARK(BM_DecompressBook);

// The whole book through UnCompress, each Article into a fresh buffer.
void UnCompressBook(const std::vector<CompressedArticle>& articles) {
  for (const CompressedArticle& article : articles) {
    BYTE* text = UnCompress(article.data, article.compressedLength, article.length);
    benchmark::DoNotOptimize(text);
    std::free(text);
  }
}

// The whole book through the plain decoder, with the same allocation.
void BaselineBook(const std::vector<CompressedArticle>& articles) {
  for (const CompressedArticle& article : articles) {
    auto* text = static_cast<BYTE*>(std::malloc(article.length + 2));
    benchmark::DoNotOptimize(
        BaselineDecompress(article.data, article.compressedLength, text, article.length));
    benchmark::DoNotOptimize(text);
    std::free(text);
  }
}

// This thread's processor time, so that time spent waiting for a shared
// processor counts for neither decoder.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The book decoded this many times in a row by one decoder, so that each
// works with its own branch history and cache contents, as it would alone.
constexpr int kBooksPerTurn = 8;

double SecondsFor(void (*decode)(const std::vector<CompressedArticle>&),
                  const std::vector<CompressedArticle>& articles) {
  const double start = ThreadSeconds();
  for (int i = 0; i < kBooksPerTurn; ++i) decode(articles);
  return ThreadSeconds() - start;
}

// Both decoders take turns on every iteration, so that a busy machine slows
// both alike. Counters: each decoder's throughput in MB/s of output and
// "speedup", UnCompress's throughput over the plain decoder's.
void BM_UnCompressVsBaseline(benchmark::State& state) {
  const std::vector<CompressedArticle> articles = BookArticles();
  const double length = static_cast<double>(TotalLength(articles));
  double uncompressSeconds = 0;
  double baselineSeconds = 0;
  for (auto _ : state) {
    baselineSeconds += SecondsFor(BaselineBook, articles);
    uncompressSeconds += SecondsFor(UnCompressBook, articles);
  }
  const double megabytes = length * kBooksPerTurn * static_cast<double>(state.iterations()) / 1e6;
  state.counters["uncompress_MBps"] = megabytes / uncompressSeconds;
  state.counters["baseline_MBps"] = megabytes / baselineSeconds;
  state.counters["speedup"] = baselineSeconds / uncompressSeconds;
}
BENCHMARK(BM_UnCompressVsBaseline);

}  // namespace
