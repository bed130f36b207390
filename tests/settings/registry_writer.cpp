// A small program for the shared-file tests: "registry_writer PREFIX COUNT"
// stores the values PREFIX0 .. PREFIX<COUNT-1>, each holding its number, one
// save each; with a third argument N the process is killed just before step
// N of its first save (SaveStep). Exits with 1 when a save fails.
#include <cstdlib>
#include <string>

#include "platform/registry_testing.h"
#include "settings/registry_helpers.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return 2;
  const std::string prefix = argv[1];
  const int count = std::atoi(argv[2]);
  if (argc == 4) TestSettingsSaveFault(static_cast<SaveStep>(std::atoi(argv[3])), SaveFault::Kill);
  for (int i = 0; i < count; ++i) {
    const std::string name = prefix + std::to_string(i);
    if (WriteDword(std::u16string(name.begin(), name.end()).c_str(), static_cast<DWORD>(i)) != 1)
      return 1;
  }
  return 0;
}
