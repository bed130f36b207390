// Comparing a search form with one record's text: blind to vowel points,
// dagesh, mappiq, the shin and sin dots and holam, with "?" and "*".
#pragma once

#include "platform/types.h"

// Bytes are compared folded: letters, marked letters and pair codes as
// their plain letter (final forms kept apart), plain characters as
// themselves; vowel points are stepped over in the text. "?" matches any
// one character but never a vowel point alone; "*" any run, possibly
// empty, up to the nearest match of the rest (nothing after it: the empty
// run). The character read first is always compared literally, "*" and "?"
// too. A byte outside the text code's table matches only itself.
//
// Looks for the zero-terminated search form `pattern` (stored order: the
// character read first is its last byte) in the record text begin..from,
// both inclusive, trying each position from `from` down to `begin`. Returns
// the position of the hit's last stored byte, or none (also for an empty
// pattern or `from` below `begin`). `length`, when given, receives the hit's
// length in stored bytes; the hit takes the vowel points stored before its
// last matched letter. Reads only bytes from `begin` to `from` and never
// changes `pattern`.
const BYTE* MatchBackward(const BYTE* begin, const BYTE* pattern, const BYTE* from, int* length);
