// libFuzzer target for the media command parser and the headless MediaCommand (see fuzz_entries.h).
#include "fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::RunFuzzInput(fuzz::RunMediaCommand, data, size);
}
