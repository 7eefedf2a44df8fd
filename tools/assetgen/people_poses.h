// The poses the people of the play sheet take: standing, walking, turning, sitting at a table,
// eating, and the shop keeper's and cook's work at the counter.
#pragma once

#include "people_figure.h"

namespace assetgen::people {

Pose Standing(View view, bool mirror);

// One of the four frames of a walk cycle (passing, contact, passing, contact with the other
// foot). `view` is Side (mirror for walking left), Back (walking up) or Front (walking down).
Pose Walking(const Look& look, View view, int phase, bool mirror);

// The shop keeper's strides: 0 and 1 step out with the near foot (half and full stride), 2 and
// 3 with the far one.
Pose Striding(const Look& look, int stride, bool mirror);

// Seated at a table that stands to the right (mirror: to the left); second = the other pose of
// the two that alternate while ordering and waiting.
Pose Seated(const Look& look, bool second, bool mirror);

// Eating at the table: 0 and 1 alternate while slurping, 2 is held for the rest of the meal.
Pose Eating(const Look& look, int frame, bool mirror);

// The same pose with a bowl of noodles held so that it shows from every side.
Pose Carrying(const Look& look, Pose pose);

}  // namespace assetgen::people
