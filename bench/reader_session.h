// The reader started in-process for benchmarks, as WinMain starts it, with
// a settings folder of the benchmark's own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_state.h"
#include "app/startup.h"
#include "platform/window.h"
#include "res/resources.h"

namespace benchreader {

// A settings folder of the benchmark's own, holding only a chosen font, so
// that the start is not a first start (which would open the font chooser).
inline void UseOwnSettings() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path made =
        std::filesystem::temp_directory_path() / ("kestro-bench-" + std::to_string(std::rand()));
    std::filesystem::remove_all(made);
    std::filesystem::create_directories(made / "Lumarith");
    std::ofstream(made / "Lumarith" / "registry.reg")
        << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Lumarith\\Kestro (Vowels)]\n"
           "\"FontName\"=\"Ezra SIL\"\n";
    return made;
  }();
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
}

inline void InstallProgramResources() {
  const std::span<const ResourceEntry> resources = ProgramResources();
  InstallResources(resources.data(), resources.size());
}

// Dispatches what is waiting, the toolkit's own painting included.
inline void Drain() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message != WM_QUIT) DispatchMessageW(&message);
  }
}

// What WinMain does before its loop, then the messages up to the first
// painted page.
inline HWND StartReader() {
  ClearAppState();
  AllowSipInHebrewSearch = 1;
  HWND window = InitInstance(SW_SHOWNORMAL);
  Drain();
  return window;
}

inline void StopReader(HWND window) {
  DestroyWindow(window);
  Drain();
}

}  // namespace benchreader
