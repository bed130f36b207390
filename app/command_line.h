// The switches the reader answers from the command line without starting:
// --version and --help.
#pragma once

#include <string>

#include "app/version.h"

// The version shown to the user.
inline constexpr char kVersionText[] = "Kestro (Vowels) " KESTRO_VERSION;

// What `kestro ARGUMENT` prints on stdout before it ends with status 0:
// the version line for --version, a description of the reader, its keys
// and its settings file for --help (in the interface language, from the
// installed resources); empty for any other argument, which starts the
// reader as usual.
std::string InformationFor(const std::string& argument);
