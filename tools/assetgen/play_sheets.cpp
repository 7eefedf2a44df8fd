// Writes the play sprite sheet twins.
#include "assetgen.h"
#include "image.h"
#include "lettering.h"
#include "play_sheet.h"

namespace assetgen {

void WritePlaySheets(const std::string& dir) {
    WriteTwinSheetEditions(dir, "CharsW.bmp", "CharsB.bmp", [] {
        plat::Surface sheet(1024, 1152, kClear);
        DrawShopAndItems(sheet);
        DrawPeople(sheet);
        return sheet;
    });
}

}  // namespace assetgen
