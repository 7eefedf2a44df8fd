// The volume keys' rules, for every real backend: F5 and F6 turn the music down and up, F7 and
// F8 the effects, F9 turns all sound off and on again. The backend applies the volumes the
// control hands back, shows its indicator for a second over the picture, and keeps a stepped
// volume in the settings where it has them. F9's sound-off is not kept: "mute = on" in the
// settings file starts the game without a sound device at all, which F9 could not turn on again.
#pragma once

#include <algorithm>
#include <string>

#include "platform/front/keys.h"

namespace front {

// The gain a volume (0 .. 100, clamped) stands for: its square, so that 50 is about 12 dB down.
// The desktop's mixer (audio/audio_mix.h) and the page's audio graph both scale by it; it is
// defined here, in the header, so that the sound engine uses it without linking the front.
inline float VolumeGain(int volume) {
    const float v = float(std::clamp(volume, 0, 100)) / 100.0f;
    return v * v;
}

// A volume stepped by ten, to the next multiple of ten (75 goes to 80 or 70), within 0 .. 100.
int StepVolume(int volume, bool up);

// The words of the indicator, in the backend's own text encoding.
struct VolumeTexts {
    std::string musicVolume, effectsVolume;  // "Music", then " 70 %"
    std::string soundOn, soundOff;           // F9's
};

// What one volume key did.
struct VolumeChange {
    enum class Kept { None, Music, Effects };
    enum class Shown { Music, Effects, SoundOn, SoundOff };
    int music = 0, effects = 0;  // the volumes to apply now (both 0 while the sound is off)
    Kept kept = Kept::None;      // the setting the backend keeps, with `keptVolume`
    int keptVolume = 0;
    Shown shown = Shown::Music;  // what the indicator shows: a volume (`music` or `effects`), or F9's
    std::string indicator;       // the indicator's text
};

class VolumeControl {
public:
    // The volumes the game starts at (clamped to 0 .. 100), the sound on.
    VolumeControl(int music, int effects);

    // F5 .. F9 (the WindowKey of one); any other key changes nothing. Every volume step, held
    // or not, steps again. A volume key while the sound is off turns it on at the new volume.
    VolumeChange Key(WindowKey key, const VolumeTexts& texts);

    int music() const { return music_; }
    int effects() const { return effects_; }
    bool soundOff() const { return soundOff_; }

private:
    int music_, effects_;
    bool soundOff_ = false;
};

}  // namespace front
