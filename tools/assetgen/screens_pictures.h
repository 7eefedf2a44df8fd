// The writers of the screen pictures, one per file family; WriteScreenPictures calls them all.
#pragma once

#include <string>

#include "platform/platform.h"

namespace assetgen::scr {

void WriteTitlePictures(const std::string& dir);     // "Demo.bmp", "Black.bmp"
void WriteStoryPicture(const std::string& dir);      // "Story.bmp"
void WriteGameOverPicture(const std::string& dir);   // "GameOver.bmp"
void WriteEndingPicture(const std::string& dir);     // "Ending.bmp"
void WriteMelonSheets(const std::string& dir);       // "DCharW.bmp", "DCharB.bmp"

// Copies a 512 x 288 scene, drawn on its own canvas, into a picture at (x, y).
void PutScene(plat::Surface& picture, int x, int y, const plat::Surface& scene);

}  // namespace assetgen::scr
