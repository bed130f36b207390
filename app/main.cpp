// The reader's program: --version and --help answered at once; otherwise the
// embedded resources in place, then WinMain.
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/startup.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "res/resources.h"

int main(int argc, char** argv) {
  if (argc == 2) {
    const std::string information = InformationFor(argv[1]);
    if (!information.empty()) {
      std::fputs(information.c_str(), stdout);
      return 0;
    }
  }
  const std::span<const ResourceEntry> resources = ProgramResources();
  InstallResources(resources.data(), resources.size());
  return RunWinMain(argc, argv, WinMain);
}
