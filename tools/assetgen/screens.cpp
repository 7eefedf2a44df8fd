// Writes the pictures of the screens around play: the title, the story, game over, the
// watermelon game and the endings.
#include "assetgen.h"
#include "screens_pictures.h"

namespace assetgen {

void WriteScreenPictures(const std::string& dir) {
    scr::WriteTitlePictures(dir);
    scr::WriteStoryPicture(dir);
    scr::WriteGameOverPicture(dir);
    scr::WriteEndingPicture(dir);
    scr::WriteMelonSheets(dir);
}

namespace scr {

void PutScene(plat::Surface& picture, int x, int y, const plat::Surface& scene) {
    plat::Blit(picture, x, y, scene.width, scene.height, scene, 0, 0, plat::Rop::Copy);
}

}  // namespace scr
}  // namespace assetgen
