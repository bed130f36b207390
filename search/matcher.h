// Comparing a search form with one record's text: blind to vowel points,
// dagesh, mappiq, the shin and sin dots and holam, with "?" and "*", and
// open to everyday (full) spelling.
#pragma once

#include "platform/types.h"

// Letters: only the book's letters match. Everyday: also the extra letters
// of spelling without points, which the book's points stand for: a ו of the
// search form may stand where the book writes none right after a letter
// pointed with holam, qubuts or hataf qamats (or a vav or lamed that holds
// its holam); a י right after a letter pointed with hiriq; and the second ו
// of וו (י of יי) where the book writes one ו (י). Every hit of Letters is a
// hit of Everyday at the same place.
enum class Spelling { Letters, Everyday };

// Bytes are compared folded: letters, marked letters and pair codes as
// their plain letter (final forms kept apart), plain characters as
// themselves; vowel points are stepped over in the text. "?" matches any
// one character but never a vowel point alone; "*" any run, possibly
// empty, up to the nearest match of the rest (nothing after it: the empty
// run). The character read first is always compared literally, "*" and "?"
// too, and the first one after a star is never left out. A byte outside the
// text code's table matches only itself.
//
// Looks for the zero-terminated search form `pattern` (stored order: the
// character read first is its last byte) in the record text begin..from,
// both inclusive, trying each position from `from` down to `begin`. Returns
// the position of the hit's last stored byte, or none (also for an empty
// pattern or `from` below `begin`). `length`, when given, receives the hit's
// length in stored bytes: from its first letter to its last matched letter
// with the vowel points stored before it. Reads only bytes from `begin` to
// `from` and never changes `pattern`.
const BYTE* MatchBackward(const BYTE* begin, const BYTE* pattern, const BYTE* from, int* length,
                          Spelling spelling = Spelling::Everyday);
