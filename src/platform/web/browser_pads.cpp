// The browser's game controllers (see browser_pads.h).
#include "platform/web/browser_pads.h"

#include <cmath>

namespace web {

front::PadButton StandardPadButton(int index) {
    switch (index) {
    case 0: return front::PadButton::South;
    case 1: return front::PadButton::East;
    case 9: return front::PadButton::Start;
    case 12: return front::PadButton::DpadUp;
    case 13: return front::PadButton::DpadDown;
    case 14: return front::PadButton::DpadLeft;
    case 15: return front::PadButton::DpadRight;
    // Indexes 2 to 8, 10, 11, negative ones and those past 15 all end here.
    default: return front::PadButton::Other;
    }
}

front::PadAxis StandardPadAxis(int index) {
    if (index == 0) return front::PadAxis::LeftX;
    if (index == 1) return front::PadAxis::LeftY;
    return front::PadAxis::Other;
}

int StandardAxisValue(double value) {
    // NaN fails both comparisons below, so without this test it would reach lround, which has no
    // defined result for it.
    if (std::isnan(value)) return 0;
    if (value <= -1) return -32768;
    if (value >= 1) return 32767;
    // Rounds halves away from zero: 0.5 gives 16383.5, so 16384. Only the clamp at -1 yields
    // -32768.
    return int(std::lround(value * 32767));
}

}  // namespace web
