// The media command strings the game sends ("open waveaudio!PATH alias NAME", "play NAME wait",
// "seek NAME to 0", "close NAME ", "close all"), taken apart into their fields. Pure text work,
// no sound: the media book (media_book.h) answers the parsed command for every backend.
//
// Who calls it: the media book, once per command the game sends; the desktop backend also reads
// the parsed command to rumble the controllers at the blast.
//
// Why the parsing is careful: the game builds every path as the data directory followed by the
// file name, so a path may hold blanks, a '!' or even the word "alias". The device type is the
// word before the first '!', the path runs from there to the last " alias ", and the alias is the
// one word after it; so no directory name can change what a command does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Result codes of media commands, as the game knows them: 0 is success, 275 is the one failure
// the game acts on (it reopens its effects and tries once more).
namespace media {
constexpr int Ok = 0;
constexpr int UnknownCommand = 261;   // no such verb, or nothing at all
constexpr int DeviceError = 262;      // the sound device would not play
constexpr int UnknownAlias = 263;     // no device is open under that alias
constexpr int CannotLoadDriver = 266; // a device type other than waveaudio and sequencer
constexpr int Malformed = 274;        // a known verb with missing or extra words
constexpr int FileNotFound = 275;     // the file of an open is not there
constexpr int DuplicateAlias = 289;   // an open under an alias that is already open
constexpr int BadFile = 296;          // the file is there but cannot be read as a sound or tune
}  // namespace media

// The largest sound or tune file an open takes: six minutes of CD sound. No effect or tune of
// the game comes near it; a larger file is refused before anything reads it.
constexpr int64_t MaxSoundFileBytes = int64_t(64) << 20;

enum class MediaVerb { Open, Seek, Play, Close };

struct MediaCommandParts {
    MediaVerb verb = MediaVerb::Close;
    std::string device;   // open only: the device type, lower-cased ("waveaudio", "sequencer")
    std::string path;     // open only: the file, exactly as written
    std::string alias;    // lower-cased, since aliases are matched without regard to case
    bool all = false;     // "close all"
    bool wait = false;    // "play NAME wait"
    int position = 0;     // "seek NAME to N"
};

struct ParsedMediaCommand {
    int error = media::Ok; // non-zero: the command is not understood and does nothing
    MediaCommandParts parts;
};

// Takes a command string apart. Words are separated by blanks; blanks before, after and between
// words do not count (the game sends "close Comm " with a trailing blank). Verbs and keywords
// ("alias", "to", "wait", "all") are matched without regard to case.
ParsedMediaCommand ParseMediaCommand(std::string_view command);

}  // namespace plat
