// The window's rules for keys (see keys.h).
#include "platform/front/keys.h"

#include "platform/platform.h"

namespace front {

int LetterOrDigitKey(char c) {
    if (c >= 'a' && c <= 'z') return 'A' + (c - 'a');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    return 0;
}

// Alt matters only for Return, which is why that test precedes the switch; F11 gives Fullscreen
// with or without Alt.
WindowKey WindowKeyOf(int vk, bool alt) {
    if (vk == plat::vk::Return && alt) return WindowKey::Fullscreen;
    switch (vk) {
    case FunctionKey(1): return WindowKey::Help;
    case FunctionKey(5): return WindowKey::MusicDown;
    case FunctionKey(6): return WindowKey::MusicUp;
    case FunctionKey(7): return WindowKey::EffectsDown;
    case FunctionKey(8): return WindowKey::EffectsUp;
    case FunctionKey(9): return WindowKey::SoundOnOff;
    case FunctionKey(11): return WindowKey::Fullscreen;
    case FunctionKey(12): return WindowKey::Screenshot;
    default: return WindowKey::None;
    }
}

bool WindowKeys::Take(int vk, bool down, bool alt, bool repeat, WindowKey& act) {
    act = WindowKey::None;
    // The erase comes first so that it runs on each key-up and no code lingers in kept_. Alt is
    // passed as false, so a Return key-up stays here only if its key-down was kept; after a plain
    // Enter it goes on to the game.
    if (!down) return kept_.erase(vk) > 0 || WindowKeyOf(vk, false) != WindowKey::None;
    const WindowKey key = WindowKeyOf(vk, alt);
    if (key == WindowKey::None) return false;
    kept_.insert(vk);
    const bool steps = key == WindowKey::MusicDown || key == WindowKey::MusicUp || key == WindowKey::EffectsDown ||
                       key == WindowKey::EffectsUp || key == WindowKey::SoundOnOff;
    // A repeated F11 still returns true but leaves act at None, so holding it toggles once.
    if (steps || !repeat) act = key;
    return true;
}

GameKeyAction GameKeyActionOf(int vk, bool down, bool ctrl, bool alt) {
    if (vk == plat::vk::Escape) return down ? GameKeyAction{GameKeyAction::Command, plat::cmd::Escape} : GameKeyAction{};
    if (vk == 0) return {};
    // Key-ups leave before Ctrl is looked at, so releasing the letter of a Ctrl command still
    // yields KeyUp.
    if (!down) return {GameKeyAction::KeyUp, vk};
    if (ctrl && !alt) {
        // An id of 0 means no command, and the key falls through to KeyDown.
        if (const int id = plat::cmd::CtrlCommand(vk)) return {GameKeyAction::Command, id};
    }
    return {GameKeyAction::KeyDown, vk};
}

}  // namespace front
