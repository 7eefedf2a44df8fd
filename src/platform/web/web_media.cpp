// The game's media commands in the browser (see web_media.h).
#include "platform/web/web_media.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "platform/platform.h"

// The page's side (web/page.js, Module.kelpoAudio): buffers of decoded waves, the voices that
// play them, and the one tune.
EM_JS(void, kelpo_audio_wave, (int id, const float* samples, int frames), {
    Module.kelpoAudio.wave(id, HEAPF32.subarray(samples >> 2, (samples >> 2) + frames));
});
EM_JS(void, kelpo_audio_play, (int voice, int wave), { Module.kelpoAudio.play(voice, wave); });
EM_JS(void, kelpo_audio_stop, (int voice), { Module.kelpoAudio.stop(voice); });
EM_JS(void, kelpo_tune_open, (const char* url), { Module.kelpoAudio.openTune(UTF8ToString(url)); });
EM_JS(void, kelpo_tune_play, (), { Module.kelpoAudio.playTune(); });
EM_JS(void, kelpo_tune_stop, (), { Module.kelpoAudio.stopTune(); });
EM_JS(void, kelpo_tune_close, (), { Module.kelpoAudio.closeTune(); });

namespace web {
namespace {

namespace media = plat::media;

// The recording of a tune: "music/" and the file's name, lower-cased, with ".ogg" for its
// extension ("…/KELPO3.MID" -> "music/kelpo3.ogg"), as scripts/web names them.
std::string TuneAddress(const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return "music/" + name + ".ogg";
}

}  // namespace

void WebMedia::Start(int sampleRate) { rate_ = sampleRate > 0 ? sampleRate : 48000; }

int WebMedia::Open(const std::string& alias, bool sequencer, const std::string& path) {
    Device d;
    d.sequencer = sequencer;
    if (sequencer) {
        d.tune = TuneAddress(path);
        kelpo_tune_open(d.tune.c_str());
    } else {
        d.wave = LoadWave(path, d.seconds);
        if (d.wave < 0) return media::BadFile;
        d.voice = nextVoice_++;
    }
    devices_.emplace(alias, d);
    return media::Ok;
}

// "seek NAME to N" stops the sound and puts it back at its start.
void WebMedia::Seek(const std::string& alias) {
    if (auto it = devices_.find(alias); it != devices_.end()) Stop(it->second);
}

void WebMedia::Close(const std::string& alias) {
    auto it = devices_.find(alias);
    if (it == devices_.end()) return;
    Stop(it->second);
    if (it->second.sequencer) kelpo_tune_close();
    devices_.erase(it);
}

// A wave is decoded as the desktop decodes it (SDL's loader, converted to mono floating point
// at the audio graph's rate) and handed to the page once; the page's data never changes, so
// a file decoded once stays decoded.
int WebMedia::LoadWave(const std::string& path, double& seconds) {
    if (auto known = waves_.find(path); known != waves_.end()) {
        seconds = known->second.second;
        return known->second.first;
    }
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &data, &length)) return -1;
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, 1, rate_) < 0) {
        SDL_FreeWAV(data);
        return -1;
    }
    std::vector<Uint8> buffer(size_t(length) * size_t(cvt.len_mult));
    std::copy(data, data + length, buffer.begin());
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = int(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return -1;
    const int bytes = cvt.needed ? cvt.len_cvt : int(length);
    const int frames = bytes / int(sizeof(float));
    const int id = nextWave_++;
    kelpo_audio_wave(id, reinterpret_cast<const float*>(buffer.data()), frames);
    seconds = double(frames) / rate_;
    waves_[path] = {id, seconds};
    return id;
}

// "play NAME wait" holds the game until the sound has ended, as on the desktop: the page's audio
// plays on the browser's own audio thread meanwhile, and nothing else in the page moves.
void WebMedia::Play(const std::string& alias, bool wait) {
    auto it = devices_.find(alias);
    if (it == devices_.end()) return;
    const Device& d = it->second;
    if (d.sequencer) {
        kelpo_tune_play();
        return;
    }
    kelpo_audio_play(d.voice, d.wave);
    if (wait) {
        const double until = emscripten_get_now() + d.seconds * 1000.0;
        while (emscripten_get_now() < until) {
        }
    }
}

void WebMedia::Stop(const Device& d) {
    if (d.sequencer) kelpo_tune_stop();
    else kelpo_audio_stop(d.voice);
}

}  // namespace web

// The page's end-to-end test sends a player of its own the rows of the media book's table
// (tests/fixtures/media-book.txt), as the native test sends the desktop's and the simulator's:
// the same command strings must get the same answers in the page. `fresh` starts a new player.
// Its waves and voices are numbered far above the game's, so that the game's sounds stay its
// own; its tune is the page's one tune, so the test sends it while the game has none playing.
extern "C" EMSCRIPTEN_KEEPALIVE int kelpo_web_media_test(const char* command, int fresh) {
    static web::WebMedia* media = nullptr;
    if (fresh || !media) {
        delete media;
        media = new web::WebMedia(1 << 20);
        media->Start(48000);
    }
    return media->Command(command);
}
