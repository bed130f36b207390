// What the layer itself asks of the module's resources (implementation only).
#pragma once

#include <cstddef>

// The size of the installed resource whose bytes begin at `data`; 0 when
// `data` is the start of none (bytes the caller made itself).
std::size_t ResourceSizeAt(const void* data);
