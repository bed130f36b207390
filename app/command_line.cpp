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
  F3 or Enter            Search Again: the next place holding the search
                         string, blind to vowel points
  Ctrl+C                 copy the whole Article to the clipboard
  Ctrl+E                 append the Article to what the clipboard holds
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
