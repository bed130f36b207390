// Makes the reader's desktop icons: icon 101 drawn at each size a desktop
// looks for, written as DIR/NxN/apps/kestro.png.
//
//   kestro-make-icons DIR
//
// The icon is drawn twice, over black and over white; where the two differ
// the icon lets the background show, which gives each pixel's opacity.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "platform/window.h"
#include "res/resources.h"
#include "tools/render-pages/png_writer.h"

namespace {

constexpr int kIconId = 101;
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon drawn at size x size over `background`, as 0x00BBGGRR values, rows
// top to bottom.
std::vector<COLORREF> DrawOver(HICON icon, int size, int background) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, size, size);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT all{0, 0, size, size};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(background)));
  DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) pixels.push_back(GetPixel(dc, x, y));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

// Red, green, blue and opacity of a pixel seen as `black` over black and
// `white` over white: white - black = (255 - opacity) in every channel.
void AppendPixel(COLORREF black, COLORREF white, std::vector<std::uint8_t>& rgba) {
  const int shifts[] = {0, 8, 16};
  int seen = 0;
  for (int shift : shifts) seen += static_cast<int>((white >> shift) & 0xFF) - static_cast<int>((black >> shift) & 0xFF);
  const int alpha = std::clamp(255 - seen / 3, 0, 255);
  for (int shift : shifts) {
    const int channel = static_cast<int>((black >> shift) & 0xFF);
    rgba.push_back(static_cast<std::uint8_t>(alpha == 0 ? 0 : std::min(255, channel * 255 / alpha)));
  }
  rgba.push_back(static_cast<std::uint8_t>(alpha));
}

bool WriteIcon(HICON icon, int size, const std::filesystem::path& dir) {
  const std::vector<COLORREF> black = DrawOver(icon, size, BLACK_BRUSH);
  const std::vector<COLORREF> white = DrawOver(icon, size, WHITE_BRUSH);
  std::vector<std::uint8_t> rgba;
  for (std::size_t i = 0; i < black.size(); ++i) AppendPixel(black[i], white[i], rgba);
  const std::string name = std::to_string(size) + "x" + std::to_string(size);
  const std::filesystem::path folder = dir / name / "apps";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return WritePngWithAlpha((folder / "kestro.png").string(), size, size, rgba);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestro-make-icons DIR\n");
    return 2;
  }
  const std::span<const ResourceEntry> resources = ProgramResources();
  InstallResources(resources.data(), resources.size());
  EnsureGuiToolkit();
  HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(kIconId));
  if (icon == nullptr) {
    std::fprintf(stderr, "kestro-make-icons: icon %d is missing or damaged\n", kIconId);
    return 1;
  }
  for (int size : kSizes) {
    if (!WriteIcon(icon, size, argv[1])) {
      std::fprintf(stderr, "kestro-make-icons: cannot write the %d-pixel icon under %s\n", size, argv[1]);
      return 1;
    }
  }
  return 0;
}
