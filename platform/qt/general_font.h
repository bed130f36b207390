// The desktop's general font, for the layer's widgets (implementation only).
#pragma once

// Where the desktop names no font of its own, the toolkit's general font
// has a generic family ("Sans Serif"), which the toolkit finds only by
// sorting every installed font for fallbacks: on a desktop with 1,500
// families that costs more than the rest of the start. This names the
// installed family fontconfig matches it with, as those fallbacks would.
// Call once the toolkit runs, before any widget is made.
void UseInstalledGeneralFamily();
