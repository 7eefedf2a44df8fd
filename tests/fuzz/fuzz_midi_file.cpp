// libFuzzer target for the tune reader, audio::ParseMidiFile (see fuzz_entries.h).
#include "fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::RunFuzzInput(fuzz::RunMidiFile, data, size);
}
