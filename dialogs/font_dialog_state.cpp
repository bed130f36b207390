/*
 * Keeps the dialog's font family list in heap blocks of kFontBlockNodes nodes. AddFontFamily hands
 * out the nodes of the current block in order and links each one at the tail, so a block's nodes
 * sit together in the list; FreeFontList relies on this to find where each block starts.
 * ResetFontList must run before enumeration, and FreeFontList after use.
 */
#include "dialogs/font_dialog_state.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <string_view>

FontNode* FontListHead;
FontNode** FontListTail = &FontListHead;
FontNode* FontPoolNext;
std::int32_t FontPoolFree;
HFONT SampleFont;
LOGFONTW SampleLogFont;
FontChoice* FontDialogTarget;
WCHAR SampleText[28];

namespace {
// A cleared block; its first node marks it. NULL when memory runs out.
FontNode* NewBlock() {
  // The empty parentheses value-initialize the nodes, so every BlockStart except the first is 0.
  FontNode* block = new (std::nothrow) FontNode[kFontBlockNodes]();
  if (block != nullptr) block->BlockStart = 1;
  return block;
}

void EmptyList() {
  FontListHead = nullptr;
  FontListTail = &FontListHead;
  FontPoolNext = nullptr;
  FontPoolFree = 0;
}

void CopyFaceName(WCHAR (&target)[32], const WCHAR* name) {
  const auto* end = std::find(name, name + std::size(target) - 1, u'\0');
  std::fill(std::copy(name, end, target), std::end(target), u'\0');
}
}  // namespace

void ResetFontList() {
  EmptyList();
  SampleFont = nullptr;
  SampleLogFont = LOGFONTW{};
}

void FreeFontList() {
  FontNode* node = FontListHead;
  while (node != nullptr) {
    FontNode* block = node;
    // The nodes of a block are listed together, so the next node that
    // starts a block is the first one past this block.
    do node = node->Next;
    while (node != nullptr && node->BlockStart == 0);
    // With 30 families, the walk passes nodes 2 to 25 of the first block, stops at node 26
    // (BlockStart 1) and deletes the first block; later the second block's 20 unused nodes are
    // deleted along with it.
    delete[] block;
  }
  EmptyList();
}

int AddFontFamily(const LOGFONTW* logFont, const TEXTMETRICW* textMetrics, DWORD, LPARAM) {
  if (logFont == nullptr || textMetrics == nullptr) return 1;
  if (FontPoolFree == 0) {
    FontPoolNext = NewBlock();
    if (FontPoolNext == nullptr) return 0;
    FontPoolFree = kFontBlockNodes;
  }
  FontNode* node = FontPoolNext++;
  --FontPoolFree;
  CopyFaceName(node->FaceName, logFont->lfFaceName);
  node->CharSet = textMetrics->tmCharSet;
  *FontListTail = node;
  FontListTail = &node->Next;
  return 1;
}

const FontNode* FindFontNode(LPCWSTR faceName) {
  if (faceName == nullptr) return nullptr;
  const std::u16string_view wanted(faceName);
  for (const FontNode* node = FontListHead; node != nullptr; node = node->Next)
    if (wanted == node->FaceName) return node;
  return nullptr;
}
