// The browser's game controllers in the front's pad terms (front/pad_keys.h): the page's frame
// loop (web/page.js) reads each connected pad with navigator.getGamepads() and hands every change
// of a button or an axis, by its index, to kelpo_web_pad_button and kelpo_web_pad_axis, which
// name it here and give it to the front's PadKeys, as the desktop does with SDL's controllers.
// Plain C++ (the unit tests build it on the desktop too).
#pragma once

#include "platform/front/pad_keys.h"

namespace web {

// The button at `index` of a pad whose Gamepad.mapping is "standard" (the W3C layout: 0 the
// south face button, 1 the east, 9 Start, 12 to 15 the D-pad's up, down, left and right), or
// PadButton::Other for a button the game has no use for or an index outside the layout.
front::PadButton StandardPadButton(int index);

// The axis at `index` of a standard pad (0 and 1 the left stick's x and y, y growing downward as
// SDL's does), or PadAxis::Other.
front::PadAxis StandardPadAxis(int index);

// A Gamepad axis's value (-1 .. 1) on SDL's scale (-32768 .. 32767), which the front's dead zone
// is measured in. A value outside the range counts as the end it passed; one that is no number
// (a browser's fault) as the stick at rest.
int StandardAxisValue(double value);

}  // namespace web
