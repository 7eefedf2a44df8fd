// libFuzzer target for the text-line reader, ReadTextLines and ReadLine (see fuzz_entries.h).
#include "fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::RunFuzzInput(fuzz::RunTextLines, data, size);
}
