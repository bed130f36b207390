// The version shown to the user: the About box, the update check's query
// and --version. A macro so that it joins string literals of any kind.
#pragma once

#define KESTRO_VERSION "1.84a"
