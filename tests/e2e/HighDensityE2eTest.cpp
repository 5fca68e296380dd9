// The program on a 200 % desktop (a scale factor of 2, as a 4K screen sets it): its windows and popups
// keep their places in points, so a popup lies at twice its designed offset in device pixels; the drawn
// jumpers are drawn at the screen's device pixels, sharp, not a picture of half the size scaled up.

#include "tests/e2e/DrawnPictures.h"
#include "tests/e2e/E2eSession.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace std::chrono_literals;

namespace {

constexpr int kScale = 2;
const QSize kScreen(1024 * kScale, 768 * kScale);
const QString kMainTitle = QStringLiteral("Setup");
const QString kHelpTitle = QStringLiteral("Instructions for Settings utility");
const QString kIRQTitle = QStringLiteral("IRQ Level");
const QString kFirstPopupTitle = QStringLiteral("Base Address");
// The IRQ Level panel's place by the board image as described, the board image's own, the photograph's
// size, and jumper 3 of the IRQ row on the panel (all in points).
constexpr QPoint kIRQPanelPlace(376, 467);
constexpr QPoint kBoardDesignedPlace(162, 122);
constexpr QSize kPhoto(600, 401);
const QRect kJumper3(140, 25, 34, 18);

// A window's outer size in points as the toolkit takes it: its client area and each of the frame's
// extents divided by the scale, the extents rounded (a window manager draws its frame in device pixels,
// and one 5 pixels wide is 2.5 points).
QSize FrameSizeInPoints(const WindowGeometry& window)
{
    const auto points = [](int devicePixels) { return qRound(devicePixels / double(kScale)); };
    const int extraWidth = points(window.Client.left() - window.Frame.left()) + points(window.Frame.right() - window.Client.right());
    const int extraHeight = points(window.Client.top() - window.Frame.top()) + points(window.Frame.bottom() - window.Client.bottom());
    return window.Client.size() / kScale + QSize(extraWidth, extraHeight);
}

class HighDensityTest : public testing::Test {
protected:
    void SetUp() override
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        FSession = std::make_unique<E2eSession>(QString::fromUtf8(test->name()), kScreen);
        FSession->MoveMouse(QPoint(4, kScreen.height() - 4));
        FSession->StartProgram(QStringLiteral(SETTINGS_PROGRAM), {}, {QStringLiteral("QT_SCALE_FACTOR=%1").arg(kScale)});
        const std::optional<WindowId> main = FSession->WaitForSettledWindow(kMainTitle, 30s);
        ASSERT_TRUE(main.has_value()) << "no window \"Setup\" appeared";
        FMain = *main;
        // The help window opens by itself; Escape hides it (and opens the first popup).
        const std::optional<WindowId> help = FSession->WaitForSettledWindow(kHelpTitle, 30s);
        ASSERT_TRUE(help.has_value()) << "the help window did not open by itself";
        FSession->Activate(*help);
        FSession->PressKeys(QStringLiteral("Escape"));
        ASSERT_TRUE(FSession->WaitForWindowGone(kHelpTitle, 10s));
        ASSERT_TRUE(FSession->WaitForSettledWindow(kFirstPopupTitle, 30s)) << "Escape opened no first popup";
    }

    // Opens the IRQ Level popup from the Settings menu by its accelerator.
    std::optional<WindowId> OpenIRQLevel()
    {
        FSession->Activate(FMain);
        const std::vector<WindowId> before = FSession->ProgramWindows();
        FSession->PressKeys(QStringLiteral("alt+s"));
        if (!FSession->WaitForNewWindow(before, 30s))
            return std::nullopt;
        FSession->PressKeys(QStringLiteral("i"));
        return FSession->WaitForSettledWindow(kIRQTitle, 30s);
    }

    std::unique_ptr<E2eSession> FSession;
    WindowId FMain = 0;
};

TEST_F(HighDensityTest, PopupsKeepTheirOffsetsAndJumpersAreDrawnAtDevicePixels)
{
    const std::optional<WindowId> popup = OpenIRQLevel();
    ASSERT_TRUE(popup.has_value()) << "the Settings menu opened no IRQ Level popup";
    const WindowGeometry geometry = FSession->Geometry(*popup);

    // In points: the board image centres itself by the main window's outer size, and the popup keeps
    // the panel's described offset from it, kept on the screen.
    const QSize mainFrame = FrameSizeInPoints(FSession->Geometry(FMain));
    const QPoint board((mainFrame.width() - kPhoto.width()) / 2, (mainFrame.height() - kPhoto.height()) / 2);
    QPoint place = board + kIRQPanelPlace - kBoardDesignedPlace;
    const QSize frame = FrameSizeInPoints(geometry);
    place.setX(std::clamp(place.x(), 0, kScreen.width() / kScale - frame.width()));
    place.setY(std::clamp(place.y(), 0, kScreen.height() / kScale - frame.height()));
    EXPECT_EQ(geometry.Frame.topLeft(), place * kScale) << "in points the popup lies at " << geometry.Frame.x() / 2.0
                                                         << "," << geometry.Frame.y() / 2.0;

    // The jumper's boxes land on whole device pixels: each pixel its rules decide is a 2 x 2 block.
    const QPoint jumper = geometry.Client.topLeft() + kJumper3.topLeft() * kScale;
    const ExpectedPicture expected = TwoPinJumperPicture(kJumper3.width(), kJumper3.height(), false).Scaled(kScale);
    std::string differences;
    const E2eSession::Shot shot = FSession->ScreenshotWhen(
        QStringLiteral("irq-level"),
        [&](const QImage& image) {
            differences = expected.Differences(image, jumper);
            return differences.empty();
        },
        10s);
    EXPECT_EQ(differences, "");

    // Sharp: no pixel of a colour between the jumper's own (no smoothing of a scaled picture), and drawn
    // at device pixels: its round ends and pins step by single device pixels, where a picture drawn in
    // points and scaled up would be made of 2 x 2 blocks only.
    const QSet<QRgb> colours{Colours::Black, Colours::Grey, Colours::Yellow, Colours::ButtonFace};
    int finerThanPoints = 0;
    for (int y = 0; y < expected.Height(); y += kScale) {
        for (int x = 0; x < expected.Width(); x += kScale) {
            const QRgb corner = shot.Image.pixel(jumper + QPoint(x, y));
            bool uniform = true;
            for (int dy = 0; dy < kScale; ++dy) {
                for (int dx = 0; dx < kScale; ++dx) {
                    const QRgb pixel = shot.Image.pixel(jumper + QPoint(x + dx, y + dy)) & 0xFFFFFF;
                    EXPECT_TRUE(colours.contains(qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel))))
                        << "a blended colour " << std::hex << pixel << " at " << std::dec << x + dx << "," << y + dy;
                    uniform = uniform && pixel == (corner & 0xFFFFFF);
                }
            }
            finerThanPoints += uniform ? 0 : 1;
        }
    }
    EXPECT_GT(finerThanPoints, 0) << "the jumper is a picture in points scaled up";
}

} // namespace
