// libFuzzer target for the save writer, SaveGame, read back by ReadSaveFile (see fuzz_entries.h).
#include "fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::RunFuzzInput(fuzz::RunSaveWriter, data, size);
}
