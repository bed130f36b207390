// A minimal PNG writer (8-bit RGB or RGBA, stored deflate blocks): enough to
// look at rendered pages and to make the desktop icons without an image
// library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes width x height pixels (rgb: 3 bytes per pixel, rows top to bottom)
// to path. False when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

// The same with 4 bytes per pixel: red, green, blue and alpha (0 clear, 255
// opaque, not premultiplied).
bool WritePngWithAlpha(const std::string& path, int width, int height,
                       const std::vector<std::uint8_t>& rgba);
