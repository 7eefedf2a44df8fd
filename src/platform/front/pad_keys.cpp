// What game controllers stand for (see pad_keys.h).
#include "platform/front/pad_keys.h"

#include "platform/platform.h"

namespace front {
namespace {

constexpr int kCodes[kGameKeys] = {plat::vk::Left,  plat::vk::Up,     plat::vk::Right, plat::vk::Down,
                                   plat::vk::Space, plat::vk::Return, plat::vk::Escape};
constexpr const char* kNames[kGameKeys] = {"left", "up", "right", "down", "space", "enter", "escape"};

}  // namespace

int GameKeyCode(GameKey key) { return kCodes[int(key)]; }

bool GameKeyByName(std::string_view name, GameKey& key) {
    for (int i = 0; i < kGameKeys; ++i) {
        if (name == kNames[i]) {
            key = GameKey(i);
            return true;
        }
    }
    return false;
}

void PadKeys::Hold(bool& source, GameKey key, bool on, std::vector<Change>& out) {
    if (source == on) return;
    source = on;
    int& holders = holders_[int(key)];
    holders += on ? 1 : -1;
    if (on && holders == 1) out.push_back({GameKeyCode(key), true});
    if (!on && holders == 0) out.push_back({GameKeyCode(key), false});
}

void PadKeys::Button(int pad, PadButton button, bool down, std::vector<Change>& out) {
    GameKey key;
    switch (button) {
    case PadButton::DpadLeft: key = GameKey::Left; break;
    case PadButton::DpadUp: key = GameKey::Up; break;
    case PadButton::DpadRight: key = GameKey::Right; break;
    case PadButton::DpadDown: key = GameKey::Down; break;
    case PadButton::South: key = GameKey::Space; break;
    // The east button and Start both stand for Esc; each is its own source, so letting go of
    // one while the other is held does not let go of Esc.
    case PadButton::East: key = GameKey::Escape; break;
    case PadButton::Start: Hold(pads_[pad].start, GameKey::Escape, down, out); return;
    default: return;
    }
    Hold(pads_[pad].buttons[int(key)], key, down, out);
}

void PadKeys::Axis(int pad, PadAxis axis, int value, std::vector<Change>& out) {
    GameKey negative, positive;
    if (axis == PadAxis::LeftX) {
        negative = GameKey::Left;
        positive = GameKey::Right;
    } else if (axis == PadAxis::LeftY) {
        negative = GameKey::Up;
        positive = GameKey::Down;
    } else {
        return;
    }
    Pad& state = pads_[pad];
    auto leans = [&](GameKey key, int amount) {
        const bool held = state.stick[int(key)];
        return held ? amount > kRelease : amount >= kPress;
    };
    const bool onNegative = leans(negative, -value), onPositive = leans(positive, value);
    // A stick flicked from one side to the other lets go of the first arrow before the second
    // is pressed, as fingers on two keys would.
    if (!onNegative) Hold(state.stick[int(negative)], negative, false, out);
    if (!onPositive) Hold(state.stick[int(positive)], positive, false, out);
    Hold(state.stick[int(negative)], negative, onNegative, out);
    Hold(state.stick[int(positive)], positive, onPositive, out);
}

void PadKeys::Removed(int pad, std::vector<Change>& out) {
    auto it = pads_.find(pad);
    if (it == pads_.end()) return;
    for (int i = 0; i < kGameKeys; ++i) {
        Hold(it->second.buttons[i], GameKey(i), false, out);
        Hold(it->second.stick[i], GameKey(i), false, out);
    }
    Hold(it->second.start, GameKey::Escape, false, out);
    pads_.erase(it);
}

}  // namespace front
