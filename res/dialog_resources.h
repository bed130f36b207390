// The program's dialog templates (RT_DIALOG): 118, the index dialog
// "Choose Section", and 115, the search dialog.
#pragma once

#include <vector>

#include "platform/resources.h"

// Appends the dialog templates to `table`; their bytes live for the run.
void AddDialogResources(std::vector<ResourceEntry>& table);
