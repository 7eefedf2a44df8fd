// When the game's tick is due (see tick_schedule.h).
#include "platform/front/tick_schedule.h"

#include <algorithm>

namespace front {

void TickSchedule::Arm(int periodMs, double now) {
    armed_ = true;
    period_ = double(std::max(periodMs, 1));
    due_ = now + period_;
    ++arming_;
}

void TickSchedule::Disarm() {
    armed_ = false;
    ++arming_;
}

void TickSchedule::EndTick(const Tick& tick, double now) {
    if (!armed_ || arming_ != tick.arming) return;
    due_ = std::max(tick.due + period_, now);
}

}  // namespace front
