// PNG output of surfaces, for the simulator's screenshots and the generator's contact sheets.
#pragma once

#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace plat {
// Writes `s` as an 8-bit RGB PNG; false when the file cannot be written.
bool WritePng(const std::string& path, const Surface& s);
// Writes `s` as PNG into `file`, open for writing, and flushes it; false when a write fails (a
// full disk). The file stays open: F12's screenshots make it themselves, so that it is theirs.
bool WritePng(std::FILE* file, const Surface& s);
}  // namespace plat
