// Writes the play sprite sheet twins.
#include "assetgen.h"
#include "image.h"
#include "play_sheet.h"

namespace assetgen {

void WritePlaySheets(const std::string& dir) {
    plat::Surface sheet(1024, 1152, kClear);
    DrawShopAndItems(sheet);
    DrawPeople(sheet);
    WriteTwinSheets(dir + "/CharsW.bmp", dir + "/CharsB.bmp", sheet);
}

}  // namespace assetgen
