// Comparing a search form with one record's text: blind to vowel points,
// dagesh, mappiq, the shin and sin dots and holam, with "?" and "*".
#pragma once

#include "platform/types.h"

// The value a text code byte is compared by: its single-byte font code
// (letters, marked letters and pair codes to their plain letter, final forms
// kept apart), 0 for vowel points and the zero byte, a plain character
// itself. A byte outside the text code's table compares equal only to the
// same byte.
int FoldTextCode(BYTE code);

// Looks for the zero-terminated search form `pattern` (stored order: the
// character read first is its last byte) in the record text begin..from,
// both inclusive, trying each position from `from` down to `begin`. Returns
// the position of the hit's last stored byte, or none (also for an empty
// pattern or `from` below `begin`). `length`, when given, receives the hit's
// length in stored bytes; the hit takes the vowel points stored before its
// last matched letter. Reads only bytes from `begin` to `from` and never
// changes `pattern`.
const BYTE* MatchBackward(const BYTE* begin, const BYTE* pattern, const BYTE* from, int* length);
