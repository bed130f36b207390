#include "app/command_line.h"

#include "platform/resources.h"
#include "res/ui_resources.h"

namespace {
// The --help text in the interface language (an RCDATA resource of UTF-8).
std::string HelpText() {
  HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(kHelpTextId), RT_RCDATA);
  const auto* text = static_cast<const char*>(LoadResource(nullptr, resource));
  return text != nullptr ? std::string(text, SizeofResource(nullptr, resource)) : std::string();
}
}  // namespace

std::string InformationFor(const std::string& argument) {
  if (argument == "--version") return std::string(kVersionText) + "\n";
  if (argument == "--help") return HelpText();
  return {};
}
