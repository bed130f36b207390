// kestro-draw-keyboard OUT_DIR [FACE]: draws the search dialog's on-screen
// keyboard as one-bit PBM images: keyboard.pbm (154 x 95) and
// keyboard-double.pbm, the same drawn at twice the size for dense screens.
// Three rows of nine keys, 17 x 25 pixels each with their grid lines, hold
// the Hebrew letters in alphabetical order from right to left (each final
// form left of its plain form); below them lies the space bar. The letters
// come from a Hebrew font (default "Miriam CLM" bold) through the layer's
// own text drawing, cut to black and white.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/system.h"

namespace {
constexpr int kWidth = 154;
constexpr int kHeight = 95;
constexpr int kKeyWidth = 17;
constexpr int kKeyHeight = 25;
constexpr int kColumns = 9;
constexpr int kRows = 3;
constexpr int kGridBottom = 75;  // the last grid line
// The letters in keyboard order, as places in the alphabet (final forms at
// their own places): key k (1..27) shows kKeyLetters[k - 1].
constexpr char kKeyLetters[] = "abcdefghijlkmonqprsutwvxyz{";
constexpr char16_t kAlef = 0x05D0;
constexpr int kLetterPixels = 17;
constexpr int kInkThreshold = 150;  // grey levels below it turn black

// The space bar's outline: a rounded rectangle through these pixel centres.
constexpr double kBarLeft = 36, kBarRight = 117, kBarTop = 79, kBarBottom = 91, kBarRadius = 4;

struct Image {
  int scale;
  std::vector<bool> black;
  int Width() const { return kWidth * scale; }
  int Height() const { return kHeight * scale; }
  void Set(int x, int y) {
    if (x >= 0 && y >= 0 && x < Width() && y < Height()) black[y * Width() + x] = true;
  }
  // A one-pixel unit square at (x, y) of the 1x grid.
  void SetUnit(int x, int y) {
    for (int dy = 0; dy < scale; ++dy)
      for (int dx = 0; dx < scale; ++dx) Set(x * scale + dx, y * scale + dy);
  }
};

void DrawGrid(Image& image) {
  for (int column = 0; column <= kColumns; ++column)
    for (int y = 0; y <= kGridBottom; ++y) image.SetUnit(column * kKeyWidth, y);
  for (int row = 0; row <= kRows; ++row)
    for (int x = 0; x < kWidth; ++x) image.SetUnit(x, row * kKeyHeight);
}

// How far a point lies from the space bar's outline, in 1x pixels.
double BarDistance(double x, double y) {
  const double centreX = (kBarLeft + kBarRight) / 2, centreY = (kBarTop + kBarBottom) / 2;
  const double qx = std::abs(x - centreX) - ((kBarRight - kBarLeft) / 2 - kBarRadius);
  const double qy = std::abs(y - centreY) - ((kBarBottom - kBarTop) / 2 - kBarRadius);
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return std::abs(outside + std::min(std::max(qx, qy), 0.0) - kBarRadius);
}

void DrawSpaceBar(Image& image) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const double u = (x + 0.5) / image.scale - 0.5, v = (y + 0.5) / image.scale - 0.5;
      if (BarDistance(u, v) < 0.5) image.Set(x, y);
    }
}

// Each key's letter centred in its cell, drawn in a memory DC and cut to
// black and white.
void DrawLetters(Image& image, const char16_t* face) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, image.Width(), image.Height());
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  const RECT all{0, 0, image.Width(), image.Height()};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  LOGFONTW description{};
  description.lfHeight = -kLetterPixels * image.scale;
  description.lfWeight = FW_BOLD;
  for (int i = 0; face[i] != 0 && i < 31; ++i) description.lfFaceName[i] = face[i];
  HFONT font = CreateFontIndirectW(&description);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const int key = (row + 1) * kColumns - column;
      const char16_t letter = static_cast<char16_t>(kAlef + (kKeyLetters[key - 1] - 'a'));
      const int s = image.scale;
      RECT cell{(column * kKeyWidth + 1) * s, (row * kKeyHeight + 1) * s,
                (column + 1) * kKeyWidth * s, (row + 1) * kKeyHeight * s};
      DrawTextW(dc, &letter, 1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      if ((GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3 < kInkThreshold) image.Set(x, y);
    }
  SelectObject(dc, oldFont);
  DeleteObject(font);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// A plain PBM: "1" for black, the bits apart (as readers expect), lines of
// at most 70 characters.
bool WritePbm(const Image& image, const std::string& path, const char* comment) {
  constexpr int kBitsPerLine = 35;
  std::ofstream out(path);
  out << "P1\n# " << comment << "\n" << image.Width() << ' ' << image.Height() << '\n';
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      out << (image.black[y * image.Width() + x] ? '1' : '0');
      const bool lineEnds = (x + 1) % kBitsPerLine == 0 || x + 1 == image.Width();
      out << (lineEnds ? '\n' : ' ');
    }
  return static_cast<bool>(out);
}

std::u16string Wide(const char* text) {
  std::u16string wide;
  for (; *text != 0; ++text) wide += static_cast<char16_t>(static_cast<unsigned char>(*text));
  return wide;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kestro-draw-keyboard OUT_DIR [FACE]\n");
    return 2;
  }
  EnsureGuiToolkit();
  const std::u16string face = Wide(argc > 2 ? argv[2] : "Miriam CLM");
  const std::string folder = argv[1];
  for (const int scale : {1, 2}) {
    Image image{scale, std::vector<bool>(static_cast<std::size_t>(kWidth * kHeight * scale * scale))};
    DrawGrid(image);
    DrawSpaceBar(image);
    DrawLetters(image, face.c_str());
    const std::string name = scale == 1 ? "/keyboard.pbm" : "/keyboard-double.pbm";
    const char* comment = scale == 1 ? "search keyboard (tools/draw-keyboard)"
                                     : "search keyboard at twice the size (tools/draw-keyboard)";
    if (!WritePbm(image, folder + name, comment)) {
      std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), name.c_str());
      return 1;
    }
  }
  return 0;
}
