// libFuzzer target for the event-script reader, plat::ParseEventScript (see fuzz_entries.h).
#include "fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::RunFuzzInput(fuzz::RunEventScript, data, size);
}
