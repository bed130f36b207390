// The reader's program: the embedded resources in place; --version and
// --help answered at once, otherwise WinMain.
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/startup.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "res/resources.h"

int main(int argc, char** argv) {
  const std::span<const ResourceEntry> resources = ProgramResources();
  InstallResources(resources.data(), resources.size());
  if (argc == 2) {
    const std::string information = InformationFor(argv[1]);
    if (!information.empty()) {
      std::fputs(information.c_str(), stdout);
      return 0;
    }
  }
  return RunWinMain(argc, argv, WinMain);
}
