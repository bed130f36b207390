// Search Again over the shipped book in the running reader: words the book
// does not hold (every Article decompressed and scanned, then "Not Found!"
// answered at once) and a common word (the next hit found and shown).
#include <benchmark/benchmark.h>

#include <cstring>

#include "app/app_state.h"
#include "app/search_shell.h"
#include "bench/reader_session.h"
#include "platform/msgbox.h"
#include "platform/system.h"

namespace {

using namespace benchreader;

int AnswerOk(HWND, LPCWSTR, LPCWSTR, UINT) { return IDOK; }

// The search form of `form` (stored order) in AppState.
void SetSearchString(const char* form) {
  std::memset(AppState.SearchString, 0, sizeof AppState.SearchString);
  std::strncpy(reinterpret_cast<char*>(AppState.SearchString), form,
               sizeof AppState.SearchString - 1);
}

void RunFindNext(benchmark::State& state, const char* form, int expected) {
  EnsureGuiToolkit();
  UseOwnSettings();
  InstallProgramResources();
  HWND window = StartReader();
  SetMessageBoxHook(AnswerOk);
  SetSearchString(form);
  for (auto _ : state) {
    if (FindNext(window, ReaderSearchShell) != expected) state.SkipWithError("unexpected search result");
  }
  SetMessageBoxHook(nullptr);
  StopReader(window);
}

// "זזזז" (four zayins) stands nowhere in the book.
void BM_FindNextNoHit(benchmark::State& state) { RunFindNext(state, "gggg", 0); }
BENCHMARK(BM_FindNextNoHit)->Unit(benchmark::kMicrosecond);

// Everyday spelling beside the plain letters, on a word that starts with the
// book's most frequent letter: "הזזז" and "הוזיזוזי", whose ו and י may
// each stand for a point. Neither stands in the book.
void BM_FindNextNoHitPlainWord(benchmark::State& state) { RunFindNext(state, "ggge", 0); }
BENCHMARK(BM_FindNextNoHitPlainWord)->Unit(benchmark::kMicrosecond);

void BM_FindNextNoHitEverydayWord(benchmark::State& state) { RunFindNext(state, "jgfgjgfe", 0); }
BENCHMARK(BM_FindNextNoHitEverydayWord)->Unit(benchmark::kMicrosecond);

// "של" (shin, lamed), in stored order.
void BM_FindNextHit(benchmark::State& state) { RunFindNext(state, "mz", 1); }
BENCHMARK(BM_FindNextHit)->Unit(benchmark::kMicrosecond);

}  // namespace
