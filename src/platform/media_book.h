// The books of the game's media commands, kept once for every backend: which aliases are open
// and as what, which file an open names, and the result code of every command. The desktop's
// player (sdl/sdl_media.cpp), the page's (web/web_media.cpp) and the simulator's log
// (headless/headless.cpp) each hold one MediaBook and give it a MediaDevice that only makes the
// sound; so a command string gets the same answer from every backend, and a test that trusts the
// simulator trusts what the player hears.
//
// Who calls it: a backend's MediaCommand, once per command the game sends.
//
// The rules, in the order they are applied:
//   - a command that does not parse (media_command.h) gets the parser's code, 261 or 274;
//   - "close all" closes every open alias and succeeds, whatever is open;
//   - an open of a device type other than waveaudio and sequencer gets 266;
//   - an open whose file cannot be found, is not a regular file or cannot be opened gets 275 (the
//     one failure the game acts on: it reopens its effects and tries once more);
//   - an open of a file larger than any sound (MaxSoundFileBytes), or one that does not begin as
//     its kind does (a RIFF WAVE file, a standard MIDI file), gets 296;
//   - an open under an alias that is already open gets 289;
//   - the device may then refuse the file (296: it cannot decode it; 262: it has no room), and
//     the alias stays closed;
//   - seek, play and close of an alias that is not open get 263; otherwise they succeed.
// A device that makes no sound (the simulator, a desktop without an audio device) refuses
// nothing, so the one answer that can differ between backends is a file that begins as a sound
// but cannot be decoded, which only a device that decodes it finds.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <map>
#include <string>
#include <string_view>

#include "platform/media_command.h"

namespace plat {

// What a backend's player does for the book. The book calls it only for commands it found
// good, with the alias lower-cased; an alias is opened once before it is sought, played or
// closed, and closed once.
class MediaDevice {
public:
    virtual ~MediaDevice() = default;
    // Loads `file` (found and checked) for `alias`: media::Ok, media::BadFile when the file
    // cannot be read as its kind, media::DeviceError when the device has no room for it.
    virtual int Open(const std::string& alias, bool sequencer, const std::string& file) = 0;
    // Stops the sound and puts it back at its start ("seek NAME to N", whatever N).
    virtual void Seek(const std::string& alias) = 0;
    // Starts the sound; with `wait`, returns when it has ended.
    virtual void Play(const std::string& alias, bool wait) = 0;
    virtual void Close(const std::string& alias) = 0;
};

class MediaBook {
public:
    explicit MediaBook(MediaDevice& device) : device_(device) {}
    MediaBook(const MediaBook&) = delete;
    MediaBook& operator=(const MediaBook&) = delete;

    // Carries out one command string through the device; returns 0 or the failure code.
    int Command(std::string_view command);

    // The open aliases (lower-cased), each true for a tune ("sequencer").
    const std::map<std::string, bool>& Open() const { return open_; }

private:
    // What the book knows of a file it found: enough to tell that it is still the same file.
    struct FoundFile {
        std::string file;  // the file on disk the command's path named
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        int check = 0;  // the open's answer for this file as it was (0, 275 or 296)
    };
    int CheckFile(const std::string& path, bool sequencer, std::string& file);

    MediaDevice& device_;
    std::map<std::string, bool> open_;
    // A command's path (with its kind) -> the file found for it. The game asks for upper-cased
    // names and the data directory keeps mixed-case ones, so the first open of a path searches
    // the directory and reads the file's head; later opens only look at the file, and search
    // and read again only when it has changed or gone.
    std::map<std::string, FoundFile> found_;
};

}  // namespace plat
