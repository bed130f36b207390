// The program's own user-interface resources, built once for a test binary.
#pragma once

#include <vector>

#include "platform/resources.h"
#include "res/ui_resources.h"

inline const std::vector<ResourceEntry>& UiResourceTable() {
  static const std::vector<ResourceEntry> table = [] {
    std::vector<ResourceEntry> entries;
    AddUiResources(entries);
    return entries;
  }();
  return table;
}

// Makes them the resources the layer finds.
inline void InstallUiResources() { InstallResources(UiResourceTable().data(), UiResourceTable().size()); }
