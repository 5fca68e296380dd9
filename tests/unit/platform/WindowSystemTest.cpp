// The window system the program asks for: in a Wayland session that offers an X display it runs as an
// X11 client, unless the user named a backend; without an X display it runs on Wayland and says what
// will not work there.

#include "platform/qt/WindowSystem.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One row of the table: a session as the program sees it, and the platform name ChosenPlatform
// must return for it, empty where it asks for none.
struct ChoiceCase {
    const char* Name = "";
    // The four strings, in the order the cases fill them: the backend the user named, the Wayland
    // socket, the session type and the X display.
    WindowSystem::Session Session;
    QByteArray Chosen;
};

// gtest prints a failing parameter through this, so a failure shows the case's name rather than
// raw bytes.
void PrintTo(const ChoiceCase& choice, std::ostream* out) { *out << choice.Name; }

class ChosenPlatformTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChosenPlatformTest, AsksForX11OnlyInAWaylandSessionWithAnXDisplayAndNoBackendNamed)
{
    EXPECT_EQ(WindowSystem::ChosenPlatform(GetParam().Session), GetParam().Chosen);
}

// Each generated test is named after its case, so names must stay unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sessions, ChosenPlatformTest,
    testing::Values(
        ChoiceCase{"WaylandWithXwayland", {"", "wayland-0", "wayland", ":1"}, "xcb"},
        ChoiceCase{"WaylandSocketWithoutSessionType", {"", "wayland-0", "", ":1"}, "xcb"},
        ChoiceCase{"WaylandSessionTypeWithoutSocket", {"", "", "wayland", ":1"}, "xcb"},
        ChoiceCase{"WaylandWithoutXDisplay", {"", "wayland-0", "wayland", ""}, ""},
        ChoiceCase{"UserAskedForWayland", {"wayland", "wayland-0", "wayland", ":1"}, ""},
        ChoiceCase{"UserAskedForOffscreen", {"offscreen", "wayland-0", "wayland", ":1"}, ""},
        ChoiceCase{"X11Session", {"", "", "x11", ":0"}, ""},
        ChoiceCase{"NoSessionAtAll", {"", "", "", ""}, ""}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.Name); });

TEST(WindowSystemLimitsTest, OnWaylandTheyNameWindowPlacementAndThePointerAndWhy)
{
    // Without an X display the text must give that reason and each lost feature, and end in a
    // newline.
    const QByteArray noX = WindowSystem::Limits("wayland", {"", "wayland-0", "wayland", ""});
    EXPECT_TRUE(noX.contains("no X display is available")) << noX.constData();
    EXPECT_TRUE(noX.contains("popups do not open beside")) << noX.constData();
    EXPECT_TRUE(noX.contains("pointer's position")) << noX.constData();
    EXPECT_TRUE(noX.endsWith('\n'));
    // Here the user's own setting is the cause, so the reason changes even though an X display
    // ":1" exists.
    const QByteArray asked = WindowSystem::Limits("wayland-egl", {"wayland", "wayland-0", "wayland", ":1"});
    EXPECT_TRUE(asked.contains("QT_QPA_PLATFORM asks for Wayland")) << asked.constData();
}

TEST(WindowSystemLimitsTest, NoneOnX11OrOffscreen)
{
    // Only a Wayland platform name yields text; xcb and offscreen give an empty array even in a
    // Wayland session.
    EXPECT_EQ(WindowSystem::Limits("xcb", {"", "wayland-0", "wayland", ":1"}), QByteArray());
    EXPECT_EQ(WindowSystem::Limits("offscreen", {"offscreen", "", "", ""}), QByteArray());
}

} // namespace
