// libFuzzer target for the bitmap reader, LoadPictureFile and LoadSheet (see fuzz_entries.h).
#include "fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::RunFuzzInput(fuzz::RunBitmap, data, size);
}
