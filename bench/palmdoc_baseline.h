// A plain PalmDoc decoder, one byte at a time with every bound checked: the
// yardstick that the store's UnCompress is measured and tested against.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes `sourceLength` bytes at `source` into exactly `length` bytes at
// `out`. False when the input runs out first or is malformed (a
// back-reference of distance 0 or before the start of the output, a literal
// run or reference needing bytes beyond the input); `out` then holds
// whatever was written. Input left over once `length` bytes are written is
// ignored.
bool BaselineDecompress(const std::uint8_t* source, std::size_t sourceLength,
                        std::uint8_t* out, std::size_t length);
