// The game's media commands over SDL2_mixer (see sdl_media.h).
#include "platform/sdl/sdl_media.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/platform.h"

namespace sdl {
namespace {

using plat::MediaCommandParts;
using plat::MediaVerb;
namespace media = plat::media;

constexpr int kFirstChannelCount = 16;

// The General MIDI soundfonts Debian installs, in the order we prefer them.
constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// How long a chunk sounds, in milliseconds, at the device's format.
Uint32 ChunkMilliseconds(const Mix_Chunk* chunk) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!chunk || !Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0;
    const Uint32 frameBytes = Uint32(SDL_AUDIO_BITSIZE(format) / 8) * Uint32(channels);
    if (frameBytes == 0) return 0;
    return Uint32(uint64_t(chunk->alen) / frameBytes * 1000 / Uint32(frequency));
}

}  // namespace

void SdlMedia::Start(bool mute) {
    if (mute) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "kelpo: no audio device (%s); the game runs silent\n", SDL_GetError());
        return;
    }
    // MIDI through FluidSynth needs a soundfont; the user's SDL_SOUNDFONTS wins when it is set.
    if (!std::getenv("SDL_SOUNDFONTS")) {
        for (const char* font : kSoundFonts) {
            if (IsRegularFile(font)) {
                Mix_SetSoundFonts(font);
                break;
            }
        }
    }
    Mix_Init(MIX_INIT_MID);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "kelpo: no audio device (%s); the game runs silent\n", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    channels_ = Mix_AllocateChannels(kFirstChannelCount);
    audible_ = true;
}

void SdlMedia::Shutdown() {
    CloseAll();
    if (audible_) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audible_ = false;
    }
}

int SdlMedia::Command(std::string_view command) {
    const plat::ParsedMediaCommand parsed = plat::ParseMediaCommand(command);
    if (parsed.error != media::Ok) return parsed.error;
    const MediaCommandParts& p = parsed.parts;
    if (p.verb == MediaVerb::Open) return Open(p);
    if (p.verb == MediaVerb::Close && p.all) {
        CloseAll();
        return media::Ok;
    }
    auto it = devices_.find(p.alias);
    if (it == devices_.end()) return media::UnknownAlias;
    switch (p.verb) {
    case MediaVerb::Seek: return Seek(it->second);
    case MediaVerb::Play: return Play(it->second, p.wait);
    case MediaVerb::Close:
        Close(it->second);
        devices_.erase(it);
        return media::Ok;
    case MediaVerb::Open: break;
    }
    return media::UnknownCommand;
}

int SdlMedia::Open(const MediaCommandParts& p) {
    const bool sequencer = p.device == "sequencer";
    if (!sequencer && p.device != "waveaudio") return media::CannotLoadDriver;
    // The game asks for upper-cased names; the data directory keeps mixed-case ones.
    const std::string path = plat::FindFileCaseless(p.path);
    if (!IsRegularFile(path)) return media::FileNotFound;
    if (devices_.count(p.alias)) return media::DuplicateAlias;

    Device d;
    d.sequencer = sequencer;
    if (audible_) {
        if (sequencer) {
            d.music = Mix_LoadMUS(path.c_str());
            if (!d.music) return media::BadFile;
        } else {
            d.chunk = Mix_LoadWAV(path.c_str());
            if (!d.chunk) return media::BadFile;
            d.channel = FreeChannel();
        }
    }
    devices_.emplace(p.alias, d);
    return media::Ok;
}

// The lowest mixer channel no open alias holds; more channels are allocated when all are taken.
int SdlMedia::FreeChannel() {
    for (int ch = 0;; ++ch) {
        bool taken = false;
        for (const auto& [alias, d] : devices_) taken = taken || d.channel == ch;
        if (taken) continue;
        if (ch >= channels_) channels_ = Mix_AllocateChannels(channels_ * 2 > ch ? channels_ * 2 : ch + 1);
        return ch;
    }
}

// "seek NAME to 0": stops the sound and puts it back at its start. A chunk always starts from
// its beginning when played again, so only a position of 0 is meaningful; others do the same.
int SdlMedia::Seek(Device& d) {
    if (!audible_) return media::Ok;
    if (d.chunk) Mix_HaltChannel(d.channel);
    if (d.music && playingMusic_ == d.music) {
        Mix_HaltMusic();
        playingMusic_ = nullptr;
    }
    return media::Ok;
}

int SdlMedia::Play(Device& d, bool wait) {
    if (!audible_) return media::Ok;
    if (d.chunk) {
        if (Mix_PlayChannel(d.channel, d.chunk, 0) < 0) return media::DeviceError;
        if (wait) WaitForChunk(d);
    } else if (d.music) {
        // Played once: nothing starts the tune again when it ends.
        if (Mix_PlayMusic(d.music, 0) != 0) return media::DeviceError;
        playingMusic_ = d.music;
        if (wait) WaitForMusic(d);
    }
    return media::Ok;
}

// The game stands still while a "wait" sound plays, so the event queue is not pumped here. The
// wait is bounded by the sound's own length and a margin, so a device that stops consuming
// samples cannot hold the game forever.
void SdlMedia::WaitForChunk(const Device& d) {
    const Uint64 limit = SDL_GetTicks64() + ChunkMilliseconds(d.chunk) + 2000;
    while (Mix_Playing(d.channel) && SDL_GetTicks64() < limit) SDL_Delay(5);
}

void SdlMedia::WaitForMusic(const Device& d) {
    const double seconds = Mix_MusicDuration(d.music);
    const Uint64 length = seconds > 0 ? Uint64(seconds * 1000) : Uint64(10 * 60 * 1000);
    const Uint64 limit = SDL_GetTicks64() + length + 2000;
    while (Mix_PlayingMusic() && SDL_GetTicks64() < limit) SDL_Delay(5);
}

void SdlMedia::Close(Device& d) {
    if (d.chunk) {
        Mix_HaltChannel(d.channel);
        Mix_FreeChunk(d.chunk);
        d.chunk = nullptr;
    }
    if (d.music) {
        if (playingMusic_ == d.music) {
            Mix_HaltMusic();
            playingMusic_ = nullptr;
        }
        Mix_FreeMusic(d.music);
        d.music = nullptr;
    }
}

void SdlMedia::CloseAll() {
    for (auto& [alias, d] : devices_) Close(d);
    devices_.clear();
}

}  // namespace sdl
