// The standard mapping of the browser's Gamepad API in the front's pad terms (web/browser_pads.h),
// through the front's PadKeys as the page hands them on: a pad in the page makes the keys the
// same pad makes on the desktop.
#include "platform/web/browser_pads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using Change = front::PadKeys::Change;

// What pressing and then letting go of the standard button `index` makes of the game's keys.
std::vector<Change> PressAndRelease(int index) {
    front::PadKeys keys;
    std::vector<Change> out;
    keys.Button(0, web::StandardPadButton(index), true, out);
    keys.Button(0, web::StandardPadButton(index), false, out);
    return out;
}

TEST(BrowserPads, StandardButtonsMakeTheDesktopsKeys) {
    const struct {
        int index;
        int vk;  // 0: no key
    } cases[] = {
        {0, 32},  {1, 27},  {2, 0},   {3, 0},   {4, 0},    {5, 0},    {6, 0},   {7, 0},  {8, 0},
        {9, 27},  {10, 0},  {11, 0},  {12, 38}, {13, 40},  {14, 37},  {15, 39}, {16, 0},
        {-1, 0},  {17, 0},  {100, 0}, {std::numeric_limits<int>::min(), 0},
    };
    for (const auto& c : cases) {
        const std::vector<Change> expected =
            c.vk ? std::vector<Change>{{c.vk, true}, {c.vk, false}} : std::vector<Change>{};
        EXPECT_EQ(PressAndRelease(c.index), expected) << "button " << c.index;
    }
}

TEST(BrowserPads, LeftStickIsTheArrowsOutsideTheDeadZone) {
    const struct {
        int axis;
        double value;
        int vk;  // the arrow it holds, 0: none
    } cases[] = {
        {0, -1.0, 37}, {0, 1.0, 39},  {1, -1.0, 38}, {1, 1.0, 40},  // y grows downward
        {0, -0.6, 37}, {1, 0.5, 40},  {0, 0.48, 0},  {1, -0.3, 0},  // the dead zone: about half-way
        {2, 1.0, 0},   {3, -1.0, 0},  {4, 1.0, 0},   {-1, 1.0, 0},  // the right stick and beyond
    };
    for (const auto& c : cases) {
        front::PadKeys keys;
        std::vector<Change> out;
        keys.Axis(0, web::StandardPadAxis(c.axis), web::StandardAxisValue(c.value), out);
        keys.Axis(0, web::StandardPadAxis(c.axis), web::StandardAxisValue(0.0), out);
        const std::vector<Change> expected =
            c.vk ? std::vector<Change>{{c.vk, true}, {c.vk, false}} : std::vector<Change>{};
        EXPECT_EQ(out, expected) << "axis " << c.axis << " at " << c.value;
    }
}

TEST(BrowserPads, AxisValuesOnSdlsScale) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int expected;
    } cases[] = {
        {0.0, 0},      {1.0, 32767},  {-1.0, -32768}, {0.5, 16384}, {-0.5, -16384},
        {2.5, 32767},  {-7.0, -32768}, {inf, 32767},  {-inf, -32768},
        {std::nan(""), 0},  // no number: the stick at rest
    };
    for (const auto& c : cases) EXPECT_EQ(web::StandardAxisValue(c.value), c.expected) << c.value;
}

}  // namespace
