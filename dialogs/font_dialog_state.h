// The state of the one "Choose Font" dialog that can be open at a time: the
// list of font families the system reports, kept in blocks of nodes, and
// the sample the dialog shows. Cleared each time the dialog opens.
#pragma once

#include <cstdint>

#include "app/app_state.h"
#include "platform/gdi.h"
#include "platform/types.h"

// One font family, in the order the system reported it.
struct FontNode {
  FontNode* Next;           // NULL at the end
  WCHAR FaceName[32];       // always zero-terminated
  std::uint8_t CharSet;     // of the family's text metrics; HEBREW_CHARSET marks Hebrew
  std::uint8_t BlockStart;  // 1 on the first node of a block of kFontBlockNodes
};

// Nodes are taken from blocks of this many, each cleared when made and
// released as a whole through its first node.
inline constexpr int kFontBlockNodes = 25;

extern FontNode* FontListHead;
// The link the next node is hooked into (at first FontListHead itself).
extern FontNode** FontListTail;
// The next free node of the current block, and how many are left in it.
extern FontNode* FontPoolNext;
extern std::int32_t FontPoolFree;
// The font set on the sample box, or NULL; deleted when the dialog is
// destroyed.
extern HFONT SampleFont;
// All zero but the selected size (lfHeight) and face (lfFaceName).
extern LOGFONTW SampleLogFont;
// The record the dialog edits (the caller's).
extern FontChoice* FontDialogTarget;
// The 27 sample letters, highest code first, and a terminating zero.
extern WCHAR SampleText[28];

// Empties the list and the pool (without releasing anything: call
// FreeFontList first for a list that has nodes), clears SampleFont and
// SampleLogFont.
void ResetFontList();

// Releases every block of the list and empties the list and the pool.
// SampleFont is left alone.
void FreeFontList();

// The font enumeration callback (FONTENUMPROCW): appends the family to the
// list. Returns 1 to go on, 0 when no block of nodes could be had (the
// families found so far stay listed).
int AddFontFamily(const LOGFONTW* logFont, const TEXTMETRICW* textMetrics, DWORD fontType,
                  LPARAM parameter);

// The first listed family whose face name equals faceName exactly, or NULL.
const FontNode* FindFontNode(LPCWSTR faceName);
