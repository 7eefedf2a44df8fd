// Writing of the game's wave effects: 16-bit mono PCM in a plain RIFF "WAVE" file, the format
// the platform's wave player opens.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Writes `samples` (nominally -1 .. 1; anything outside is clamped) as 16-bit mono PCM at
// `rate` samples per second. Throws std::runtime_error when the file cannot be written.
void WriteWav(const std::string& path, const std::vector<float>& samples, int rate);

}  // namespace assetgen
