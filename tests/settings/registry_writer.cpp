// A small program for the shared-file test: "registry_writer PREFIX COUNT"
// stores the values PREFIX0 .. PREFIX<COUNT-1>, each holding its number, one
// save each. Exits with 1 when a save fails.
#include <cstdlib>
#include <string>

#include "settings/registry_helpers.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string prefix = argv[1];
  const int count = std::atoi(argv[2]);
  for (int i = 0; i < count; ++i) {
    const std::string name = prefix + std::to_string(i);
    if (WriteDword(std::u16string(name.begin(), name.end()).c_str(), static_cast<DWORD>(i)) != 1)
      return 1;
  }
  return 0;
}
