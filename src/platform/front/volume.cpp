// The volume keys' rules (see volume.h).
#include "platform/front/volume.h"

#include <algorithm>

namespace front {

// Steps the volumes and works out what to apply, keep and show for each key. The music and effects
// levels live apart from the sound-off flag, so turning the sound off never loses them. Rounding
// goes to the next ten in the key's direction: 75 goes up to (7 + 1) * 10 = 80 and down to (84 /
// 10 - 1) * 10 = 70.
int StepVolume(int volume, bool up) {
    return up ? std::min(100, (volume / 10 + 1) * 10) : std::max(0, ((volume + 9) / 10 - 1) * 10);
}

VolumeControl::VolumeControl(int music, int effects)
    : music_(std::clamp(music, 0, 100)), effects_(std::clamp(effects, 0, 100)) {}

VolumeChange VolumeControl::Key(WindowKey key, const VolumeTexts& texts) {
    VolumeChange change;
    if (key == WindowKey::SoundOnOff) {
        soundOff_ = !soundOff_;
        change.music = soundOff_ ? 0 : music_;
        change.effects = soundOff_ ? 0 : effects_;
        change.shown = soundOff_ ? VolumeChange::Shown::SoundOff : VolumeChange::Shown::SoundOn;
        change.indicator = soundOff_ ? texts.soundOff : texts.soundOn;
        return change;
    }
    const bool music = key == WindowKey::MusicDown || key == WindowKey::MusicUp;
    // Other keys still get the volumes in force, since a default change holds 0 for both and would
    // silence the game if applied.
    if (!music && key != WindowKey::EffectsDown && key != WindowKey::EffectsUp) {
        change.music = soundOff_ ? 0 : music_;
        change.effects = soundOff_ ? 0 : effects_;
        return change;
    }
    const bool up = key == WindowKey::MusicUp || key == WindowKey::EffectsUp;
    // A reference, so the step below is stored in the member itself.
    int& volume = music ? music_ : effects_;
    volume = StepVolume(volume, up);
    // Cleared before the volumes are filled in, so the one not stepped is heard again too.
    soundOff_ = false;
    change.music = music_;
    change.effects = effects_;
    change.kept = music ? VolumeChange::Kept::Music : VolumeChange::Kept::Effects;
    change.shown = music ? VolumeChange::Shown::Music : VolumeChange::Shown::Effects;
    change.keptVolume = volume;
    change.indicator = (music ? texts.musicVolume : texts.effectsVolume) + " " + std::to_string(volume) + " %";
    return change;
}

}  // namespace front
