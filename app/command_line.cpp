#include "app/command_line.h"

namespace {

constexpr char kHelpText[] =
    R"(Usage: kestro [--version | --help]

Kestro (Vowels) is a reader for one book of pointed Hebrew text: twelve
Articles of numbered paragraphs and an index, carried inside the program.
Only one reader runs; starting it again opens Choose Section in the
running reader.

Keys:
  Page Down, Page Up     turn the page (a click in the lower or upper half
                         of the page does too)
  Down, Up               move one line
  Home, End              go to the Article's start or end
  Right, Left            the next or the previous Article (round from the
                         twelfth to the first)
  Ctrl+D                 Choose Section: the bookmarks and the twelve
                         Articles
  Alt+G, B               bookmark the current Article, or remove the mark
  Alt+F3                 Search: a word, blind to vowel points, with "?"
                         and "*", typed or clicked on the Hebrew keyboard
  F3 or Enter            Search Again: the next place holding the word
  Ctrl+C                 copy the whole Article (RTF and plain text)
  Ctrl+E                 append the Article to what the clipboard holds
  Ctrl+Shift+C           copy the Article without vowel points
  Ctrl+H                 hide or show the vowel points
  Ctrl+I                 night colours on or off
  Ctrl+plus, Ctrl+minus  larger or smaller text (also Ctrl+wheel);
                         Ctrl+0 back to 16 pixels
  Ctrl+F                 Choose Font: face, size and encoding
  F1                     About
  Ctrl+Q                 quit; the reader reopens at the same place

Settings are kept in $XDG_CONFIG_HOME/Lumarith/registry.reg
(~/.config/Lumarith/registry.reg when XDG_CONFIG_HOME is not set), a text
file you may edit, also while the reader runs.

Options:
  --version              print the version and exit
  --help                 print this help and exit
)";

}  // namespace

std::string InformationFor(const std::string& argument) {
  if (argument == "--version") return std::string(kVersionText) + "\n";
  if (argument == "--help") return kHelpText;
  return {};
}
