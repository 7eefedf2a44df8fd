// The lettering on the pictures, in both editions of the game.
//
// Every picture is drawn once per edition. The art names each word in Japanese; in the English
// edition the one table of lettering.cpp gives the word drawn instead, fitted into the room the
// Japanese word has on the picture. Whatever is not lettering is drawn the same way in both, so
// the English picture differs from the Japanese one only where words are. A Japanese word with
// no English entry stops the generator, so new art cannot reach the English edition unlettered.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace assetgen {

enum class Edition { Japanese, English };

// The edition being drawn. Japanese unless an EditionScope says otherwise.
Edition CurrentEdition();

// Draws in `edition` while it lives (the writers draw each picture once inside each scope).
class EditionScope {
public:
    explicit EditionScope(Edition edition);
    ~EditionScope();
    EditionScope(const EditionScope&) = delete;
    EditionScope& operator=(const EditionScope&) = delete;

private:
    Edition before_;
};

// The word the current edition draws for `japanese` (UTF-8): itself in Japanese, the table's
// English word in English (empty for a spot the English picture leaves without lettering).
// Throws std::runtime_error naming the word when the table has no English for it.
std::string Lettering(std::string_view japanese);

// The font the current edition draws `japanese` with: `font` itself, or in English the same face
// and weight at the height the table gives the word, where it gives one.
plat::Font LetteringFont(std::string_view japanese, const plat::Font& font);

// Writes one picture of the data directory in both editions: `draw` is called once in each and
// returns the whole picture. The Japanese picture is written as DIR/NAME; the English one as
// DIR/en/NAME when it differs, and any English copy left from an earlier run is removed when it
// does not, since the game falls back on the Japanese file by itself.
void WritePictureEditions(const std::string& dir, const std::string& name, const std::function<plat::Surface()>& draw);
// The same for a sprite sheet written as its two twins (see WriteTwinSheets).
void WriteTwinSheetEditions(const std::string& dir, const std::string& whiteName, const std::string& blackName,
                            const std::function<plat::Surface()>& draw);

// A rectangle of a picture, in the coordinates of the surface drawn on.
struct Room {
    int x = 0, y = 0, w = 0, h = 0;
};

// A top-left corner on a picture.
struct Place {
    int x = 0, y = 0;
};

// The smallest height the English lettering is drawn at in the game's faces: below it their
// capitals smear at 1x, and a word is drawn in the generator's own small letters instead (five
// by seven pixels); a word that does not fit even so stops the generator.
constexpr int kSmallestLettering = 13;

// The width of a line of lettering as draw::Line sets it in the current edition.
int LineWidth(std::string_view utf8, const plat::Font& font);

namespace draw {

// A line of lettering already in the current edition's words (the title's captions): in the
// Japanese edition in the game's fixed half-width cells, exactly as draw::Text draws it; in the
// English edition proportionally (plat::DrawProportionalText), since a sentence set in the fixed
// cells reads spaced out.
void Line(plat::Surface& s, int x, int y, std::string_view utf8, const plat::Font& font, uint32_t c);

// A word on a picture. Japanese: `japanese` at (x, y) in `font`, exactly as draw::Text draws it
// (lines parted by '\n' one under the other, font.height + 1 rows apart). English: the table's
// word, centred by its ink in `room`, in the face and weight of `font` at the largest height from
// its own (LetteringFont) down to kSmallestLettering whose ink fits the room, else in the small
// letters; an empty English word draws nothing. Throws when even the small letters do not fit.
void Word(plat::Surface& s, int x, int y, std::string_view japanese, const plat::Font& font, uint32_t c, Room room);

// A word drawn a character at a time: the noren's panels, a tag or banner written top to
// bottom. Japanese: character k of `japanese` with its top-left corner at at(k); with `upright`
// the long-vowel bar is turned upright, as it is in writing from top to bottom. English: the
// whole English word fitted into `room` as Word does, turned a quarter clockwise when `upright`
// (it reads from top to bottom, as a book's spine does).
void Characters(plat::Surface& s, std::string_view japanese, const std::function<Place(int)>& at,
                const plat::Font& font, uint32_t c, Room room, bool upright);

}  // namespace draw
}  // namespace assetgen
