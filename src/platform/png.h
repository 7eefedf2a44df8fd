// PNG output of surfaces, for the simulator's screenshots and the generator's contact sheets.
#pragma once

#include <string>

#include "platform/platform.h"

namespace plat {
// Writes `s` as an 8-bit RGB PNG; false when the file cannot be written.
bool WritePng(const std::string& path, const Surface& s);
}  // namespace plat
