#include "platform/desktop/GlobalInputX11.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane {
namespace {

// One raw event as the monitor reads it: "press N", "release N", "move" (the X server still has
// the left button down) or "move-up" (it says the button is up: its release never arrived).
struct GestureCase
{
    const char* name;
    std::vector<std::string> events;
    std::string steps;
};

std::string run(const std::vector<std::string>& events)
{
    LeftButtonGesture gesture;
    std::string steps;
    for (const std::string& event : events) {
        LeftButtonGesture::Step step = LeftButtonGesture::Step::Nothing;
        if (event.rfind("press ", 0) == 0) {
            step = gesture.press(std::stoi(event.substr(6)));
        } else if (event.rfind("release ", 0) == 0) {
            step = gesture.release(std::stoi(event.substr(8)));
        } else {
            const bool held = event == "move";
            step = gesture.motion([held] { return held; });
        }
        steps += step == LeftButtonGesture::Step::Dragged ? "D" : step == LeftButtonGesture::Step::Released ? "U" : ".";
    }
    return steps;
}

class LeftButtonGestureTest : public ::testing::TestWithParam<GestureCase>
{
};

TEST_P(LeftButtonGestureTest, FollowsTheLeftButton)
{
    EXPECT_EQ(run(GetParam().events), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(Gestures, LeftButtonGestureTest,
    ::testing::Values(GestureCase { "Drag", { "press 1", "move", "move", "release 1" }, ".DDU" },
        GestureCase { "PlainMovesAreNoDrag", { "move", "move-up", "press 3", "move" }, "...." },
        GestureCase {
            "OtherButtonsLeaveTheGestureAlone", { "press 1", "press 3", "move", "release 3", "release 1" }, "..D.U" },
        // The release was lost: the next motion ends the gesture, later moves are no drag, and the
        // next press starts a new one.
        GestureCase { "MissedReleaseEndsTheGesture", { "press 1", "move", "move-up", "move", "move-up" }, ".DU.." },
        GestureCase { "PressAfterMissedRelease", { "press 1", "move-up", "press 1", "move", "release 1" }, ".U.DU" },
        GestureCase { "ReleaseWithoutPressStillEnds", { "release 1", "move" }, "U." }),
    [](const ::testing::TestParamInfo<GestureCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace corvane
