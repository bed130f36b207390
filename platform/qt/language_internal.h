// The toolkit's side of the interface language (implementation only).
#pragma once

// Lays out the toolkit's windows in the interface language's direction and
// gives the toolkit its own words in that language (its Hebrew translations,
// when installed). Called once the application object exists.
void ApplyUILanguageToToolkit();

// True when the interface is laid out right to left.
bool RightToLeftInterface();
