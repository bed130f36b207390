// Contrast as accessibility guidelines measure it, read from painted pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/types.h"

// WCAG's relative luminance and contrast ratio.
inline double Luminance(COLORREF colour) {
  double sum = 0;
  const double weights[] = {0.2126, 0.7152, 0.0722};
  for (int channel = 0; channel < 3; ++channel) {
    const double c = ((colour >> (8 * channel)) & 0xFF) / 255.0;
    sum += weights[channel] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return sum;
}
inline double Contrast(COLORREF a, COLORREF b) {
  const double la = Luminance(a) + 0.05;
  const double lb = Luminance(b) + 0.05;
  return std::max(la, lb) / std::min(la, lb);
}

// The colour most pixels have: a surface's background.
inline COLORREF MostFrequent(const std::vector<COLORREF>& pixels) {
  std::map<COLORREF, int> counts;
  for (COLORREF p : pixels) ++counts[p];
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })->first;
}
// The ink: the pixel of the strongest contrast with the background.
inline COLORREF Ink(const std::vector<COLORREF>& pixels, COLORREF background) {
  return *std::max_element(pixels.begin(), pixels.end(), [&](COLORREF a, COLORREF b) {
    return Contrast(a, background) < Contrast(b, background);
  });
}
