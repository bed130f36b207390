// The colours of everything the layer draws or styles: menus, the menu bar
// and the tool bar with its pictures, scroll bars, dialogs and their
// controls (pictures included), caption strips, message boxes and tooltips.
// The whole process switches at once; what the program paints itself with
// GDI calls keeps the colours it chooses.
#pragma once

#include "platform/types.h"

enum class ColourScheme {
  Day,    // the desktop's own colours, exactly as at start
  Night,  // light text on dark grounds: text at least 7:1, the rest at least 4.5:1
};

// Switches the scheme; windows already shown are repainted in it. Windows
// and dialogs made afterwards open in it, from their first frame on.
void SetColourScheme(ColourScheme scheme);

// System colours, for a window class's background brush given as
// (HBRUSH)(index + 1), as the desktop allows, and for GetSysColor.
inline constexpr int COLOR_WINDOW = 5;       // the ground of dialogs and edits
inline constexpr int COLOR_WINDOWTEXT = 8;   // text on it
// The colour of `index` in the scheme in force; 0 for an unknown index.
COLORREF GetSysColor(int index);
