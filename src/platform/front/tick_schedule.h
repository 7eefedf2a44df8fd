// When the game's one timer (timer 1) is due, for every real backend: the desktop's loop and
// the page's frame loop ask IsDue with their clock's milliseconds and run the tick between
// BeginTick and EndTick.
//
// Ticks that fall due while the game is busy are not made up: after a tick the next one is due a
// period after the one just run, or at once if that moment has passed, and the schedule goes on
// from there. A tick handler that re-armed the timer (every scene switch does) has set the next
// due time itself, from the moment it re-armed it, and EndTick leaves it so.
#pragma once

namespace front {

class TickSchedule {
public:
    // SetTimer(1, periodMs) at `now`: due a period from now (a period of at least 1 ms).
    void Arm(int periodMs, double now);
    // KillTimer(1).
    void Disarm();

    bool armed() const { return armed_; }
    double due() const { return due_; }
    bool IsDue(double now) const { return armed_ && now >= due_; }
    // Whether the next tick is far enough off for a step of the idle warm-up
    // (plat::WarmUpWhileIdle, each step well under 2 ms) to run before it: 4 ms or more, or no
    // tick armed.
    bool RoomToWarmUp(double now) const { return !armed_ || due_ - now >= kWarmUpLeadMs; }
    static constexpr double kWarmUpLeadMs = 4;

    // What EndTick needs to tell whether the handler re-armed the timer.
    struct Tick {
        long arming;
        double due;
    };
    Tick BeginTick() const { return {arming_, due_}; }
    // After the tick handler, with the clock as it reads then.
    void EndTick(const Tick& tick, double now);

private:
    bool armed_ = false;
    double period_ = 0, due_ = 0;
    long arming_ = 0;  // Arm and Disarm calls so far
};

}  // namespace front
