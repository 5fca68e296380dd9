/*
 * Tests the board's highlight circles and their popups. The pure tests check the ring blending
 * byte for byte against a single-precision recomputation, the parsing of titles into popup
 * captions and menu entry name stems, and the state of a new circle. The Board and MenuOrder tests
 * inherit BoardFixture, add panels and circles, and call Show so that each circle prepares its
 * looks and registers its menu entry. They then drive the circles with enter and leave messages,
 * clicks, buttons and window messages, and check popup visibility, pinning, check marks, layout,
 * placement, type menus and repainted areas. Pixels are 0xAARRGGBB, with blue in the low byte.
 */
#include "BoardFixture.h"

#include "platform/StdCtrls.h"
#include "platform/qt/QtWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QPaintEvent>

#include <cmath>
#include <vector>

namespace {

// ----- The ring --------------------------------------------------------------------------------------------

// A background whose every pixel differs, fourth byte 0xFF.
void FillGradient(TBitmap& bitmap)
{
    // Each pixel packs 0xFF, then 100 as red, r · 3 mod 256 as green and c · 3 mod 256 as blue.
    // Row 32, column 32 gives green 96 and blue 96. Below 86 rows and columns nothing wraps, so
    // every pixel differs.
    for (int r = 0; r < bitmap.Height(); ++r) {
        uint32_t* row = bitmap.ScanLine(r);
        for (int c = 0; c < bitmap.Width(); ++c)
            row[c] = 0xFF000000u | (100u << 16) | (static_cast<uint32_t>(r * 3 % 256) << 8) | static_cast<uint32_t>(c * 3 % 256);
    }
}

// The blend of one channel, worked out from the drawing rule: round(base · m + ring · w) in single
// precision, halves to the even neighbour.
uint32_t Mix(uint32_t base, uint32_t ring, float w)
{
    // All arithmetic stays in float. nearbyint in the default rounding mode sends halves to the
    // even neighbour: base 96, ring 0 and w 0.08 give 88.32, hence 88.
    const float m = 1.0f - w;
    const float value = static_cast<float>(base) * m + static_cast<float>(ring) * w;
    return static_cast<uint32_t>(std::nearbyint(value));
}

TEST(RingBlending, CentreIsTintedAtSixteenHundredthsOfTheStrength)
{
    TBitmap bitmap;
    bitmap.SetSize(65, 65);
    FillGradient(bitmap);
    const uint32_t base = bitmap.ScanLine(32)[32];
    // Strength 0.5 without white core: the centre's weight is 0.16 · 0.5.
    BlendRing(bitmap, clYellow, 0.5f, false);
    const uint32_t pixel = bitmap.ScanLine(32)[32];
    // Base blue 96, green 96, red 100; yellow is red 255, green 255, blue 0; w = 0.16 · 0.5 = 0.08.
    ASSERT_EQ(base & 0xFFFFFF, (100u << 16) | (96u << 8) | 96u);
    EXPECT_EQ(pixel & 0xFF, 88u);          // 96 · 0.92 = 88.32
    EXPECT_EQ((pixel >> 8) & 0xFF, 109u);  // 88.32 + 20.4 = 108.72
    EXPECT_EQ((pixel >> 16) & 0xFF, 112u); // 92 + 20.4 = 112.4
    EXPECT_EQ(pixel >> 24, 0xFFu);
}

TEST(RingBlending, CornersKeepTheBackgroundExactly)
{
    TBitmap bitmap;
    bitmap.SetSize(65, 65);
    FillGradient(bitmap);
    TBitmap original;
    original.Assign(&bitmap);
    // At the corners x and y are ±1 and q is 2, outside the circle, so even full strength with a
    // white core leaves them as they were.
    BlendRing(bitmap, clYellow, 1.0f, true);
    for (auto [c, r] : {std::pair{0, 0}, {64, 0}, {0, 64}, {64, 64}})
        EXPECT_EQ(bitmap.ScanLine(r)[c], original.ScanLine(r)[c]) << c << "," << r;
}

TEST(RingBlending, WhiteCoreAtSevenEighthsOfTheRadius)
{
    TBitmap bitmap;
    bitmap.SetSize(65, 65);
    FillGradient(bitmap);
    BlendRing(bitmap, clYellow, 1.0f, true);
    // Column 4 of the middle row: x = 4/32 − 1 = −0.875, the peak of the ring: the base turns white with
    // no ring colour over it, and its fourth byte becomes 0.
    EXPECT_EQ(bitmap.ScanLine(32)[4], 0x00FFFFFFu);
    // Column 6: √q = 0.8125, w = 0.5, doubled to 1: the full ring colour over the original base.
    EXPECT_EQ(bitmap.ScanLine(32)[6] & 0xFFFFFF, 0xFFFF00u);
}

// Column and Row address a 65 x 41 bitmap; Strength scales the ring weight; WhiteCore selects the
// doubled weight with a white base near the peak.
struct RingPixelCase {
    int Column;
    int Row;
    float Strength;
    bool WhiteCore;
    // Lets gtest print a readable case in failure messages.
    friend void PrintTo(const RingPixelCase& test, std::ostream* out)
    {
        *out << "(" << test.Column << "," << test.Row << ") strength " << test.Strength
             << (test.WhiteCore ? " with white core" : "");
    }
};

class RingPixels : public testing::TestWithParam<RingPixelCase> {};

TEST_P(RingPixels, MatchTheFormulaByteForByte)
{
    const RingPixelCase& test = GetParam();
    TBitmap bitmap;
    bitmap.SetSize(65, 41);
    FillGradient(bitmap);
    const uint32_t base = bitmap.ScanLine(test.Row)[test.Column];
    BlendRing(bitmap, 0xFF0000 /* blue */, test.Strength, test.WhiteCore);
    // Maps columns 0..64 and rows 0..40 onto −1..1, so the ellipse fills the bitmap: column 5
    // gives −0.84375 and row 20 gives 0.
    const float x = static_cast<float>(test.Column) * (2.0f / 64.0f) - 1.0f;
    const float y = static_cast<float>(test.Row) * (2.0f / 40.0f) - 1.0f;
    const float q = x * x + y * y;
    // 0.5929 is 0.77², so every case must lie between radius 0.77 and 1, inside the band where the
    // ring has weight.
    ASSERT_LT(q, 1.0f);
    ASSERT_GE(q, 0.5929f) << "a ring pixel, outside the inner ellipse";
    // The weight peaks at 1 at radius 0.875 and falls by 8 per unit of radius. Case (5, 20) has
    // radius 0.84375, so w is 1 − 8 · 0.03125 = 0.75, and with strength 0.25 it becomes 0.1875.
    float w = 1.0f - 8.0f * std::fabs(std::sqrt(q) - 0.875f);
    uint32_t expectedBase = base;
    // Near the peak the doubled weight passes 1. The base then becomes white with a zero fourth
    // byte, and the weight folds back to 2 − w. Case (32, 2) has radius 0.9, weight 0.8, doubled
    // to 1.6, so the base turns white and w becomes 0.4.
    if (test.WhiteCore) {
        w *= 2.0f;
        if (w > 1.0f) {
            expectedBase = 0x00FFFFFF;
            w = 2.0f - w;
        }
    }
    w *= test.Strength;
    // The ring is blue, so red and green mix towards 0 and blue towards 255; the fourth byte is
    // kept from the expected base.
    const uint32_t expected = (expectedBase & 0xFF000000u) | (Mix((expectedBase >> 16) & 0xFF, 0, w) << 16)
                              | (Mix((expectedBase >> 8) & 0xFF, 0, w) << 8) | Mix(expectedBase & 0xFF, 255, w);
    EXPECT_EQ(bitmap.ScanLine(test.Row)[test.Column], expected);
}

// The cases cover both sides of the peak, four strengths and points above, beside and below the
// centre.
INSTANTIATE_TEST_SUITE_P(Looks, RingPixels,
                         testing::Values(RingPixelCase{5, 20, 0.25f, false}, RingPixelCase{58, 12, 0.5f, false},
                                         RingPixelCase{32, 2, 1.0f, true}, RingPixelCase{9, 30, 1.0f, true},
                                         RingPixelCase{60, 20, 1.0f, true}, RingPixelCase{20, 3, 0.75f, false}));

// Pixel (4, 26) of a 65 x 41 circle lies on the ring with w = 0.6 · 0.25 = 0.15 (0.149999976 in single
// precision). A red of 50 under a ring without red gives 50 · 0.85 = 42.5 exactly in single precision, and
// a green of 90 gives 76.5: both halves go to the even neighbour, 42 and 76. In double precision the sums
// lie a little above the halves (42.5000012, 76.5000021) and round up, as halves rounded away from zero do.
TEST(RingBlending, AnExactHalfInSinglePrecisionGoesToTheEvenNeighbour)
{
    TBitmap bitmap;
    bitmap.SetSize(65, 41);
    FillGradient(bitmap);
    bitmap.ScanLine(26)[4] = 0xFF000000u | (50u << 16) | (90u << 8) | 100u;
    BlendRing(bitmap, 0xFF0000 /* blue */, 0.25f, false);
    const uint32_t pixel = bitmap.ScanLine(26)[4];
    EXPECT_EQ((pixel >> 16) & 0xFF, 42u);
    EXPECT_EQ((pixel >> 8) & 0xFF, 76u);
    EXPECT_EQ(pixel & 0xFF, 123u); // 100 · 0.85 + 255 · 0.15 = 123.25
}

TEST(RingBlending, ThinCirclesAreLeftAlone)
{
    // A circle one pixel wide has no inside; the ring's scale would divide by zero.
    TBitmap bitmap;
    bitmap.SetSize(1, 20);
    FillGradient(bitmap);
    const uint32_t before = bitmap.ScanLine(10)[0];
    BlendRing(bitmap, clYellow, 1.0f, true);
    EXPECT_EQ(bitmap.ScanLine(10)[0], before);
}

// ----- Titles ----------------------------------------------------------------------------------------------

struct TitleCase {
    // As the cases show, the caption drops every ampersand, even a doubled one, which leaves "Fast
    // Slow" with two spaces. The stem keeps letters, digits and underscores, with no leading
    // digit.
    const char* Title;
    const char* Caption;
    const char* Stem;
};

class Titles : public testing::TestWithParam<TitleCase> {};

// The free functions and a circle's own methods must agree for every title.
TEST_P(Titles, GiveCaptionAndEntryNameStem)
{
    const QString title = QString::fromUtf8(GetParam().Title);
    EXPECT_EQ(PopupCaptionOf(title), QString::fromUtf8(GetParam().Caption));
    EXPECT_EQ(EntryNameStemOf(title), QString::fromUtf8(GetParam().Stem));
    // A circle without owner or parent: the title rules need no window.
    TBoardHighlight circle(nullptr);
    circle.SetTitle(title);
    EXPECT_EQ(circle.PopupCaption(), QString::fromUtf8(GetParam().Caption));
    EXPECT_EQ(circle.EntryNameStem(), QString::fromUtf8(GetParam().Stem));
}

INSTANTIATE_TEST_SUITE_P(Board, Titles,
                         testing::Values(TitleCase{"Base &Address", "Base Address", "BaseAddress"},
                                         TitleCase{"IRQ &Enable", "IRQ Enable", "IRQEnable"},
                                         TitleCase{"&Buffer Enabling", "Buffer Enabling", "BufferEnabling"},
                                         TitleCase{"&IRQ Level", "IRQ Level", "IRQLevel"},
                                         TitleCase{"Fast && Slow", "Fast  Slow", "FastSlow"},
                                         TitleCase{"3D View", "3D View", "DView"},
                                         TitleCase{"12 / 34", "12 / 34", ""}, TitleCase{"", "", ""},
                                         TitleCase{"_Plain1", "_Plain1", "_Plain1"}));

// ----- A new circle ----------------------------------------------------------------------------------------

TEST(NewCircle, IsAYellowSixtyFiveSquareWithoutTitleOrPanel)
{
    TBoardHighlight circle(nullptr);
    EXPECT_EQ(circle.Width(), 65);
    EXPECT_EQ(circle.Height(), 65);
    EXPECT_EQ(circle.HighlightType(), htSettings);
    // 0x00FFFF is the yellow the settings type uses.
    EXPECT_EQ(circle.Style().RingColor, 0x00FFFF);
    EXPECT_FLOAT_EQ(circle.Style().PlainStrength, 0.5f);
    EXPECT_FLOAT_EQ(circle.Style().LitStrength, 0.75f);
    // Only the popup flag is set; Prepared stays false until the circle is painted.
    EXPECT_TRUE(circle.CreatePopup());
    EXPECT_TRUE(circle.Title().isEmpty());
    EXPECT_EQ(circle.RadioPanel(), nullptr);
    EXPECT_FALSE(circle.Hovered());
    EXPECT_FALSE(circle.Prepared());
}

// ----- Behaviour on a board ------------------------------------------------------------------------------

// A circle that counts the repaints it asks for; it adds no run-time type information, so its class name
// stays TBoardHighlight.
class TCountingCircle : public TBoardHighlight {
public:
    using TBoardHighlight::TBoardHighlight;
    // Both kinds of repaint request are counted, then passed on so that painting still happens.
    void Invalidate() override
    {
        ++Requests;
        TBoardHighlight::Invalidate();
    }
    void Repaint() override
    {
        ++Requests;
        TBoardHighlight::Repaint();
    }
    int Requests = 0;
};

TEST(CircleRepaints, OnlyANewTypeAsksForARepaint)
{
    TBoardImage image(nullptr);
    auto* circle = new TCountingCircle(&image);
    circle->SetParent(&image);
    circle->SetHighlightType(htOptions);
    circle->SetTitle(QStringLiteral("&Port"));
    // Setting the type and title the first time may ask for repaints, so the count starts only
    // after that.
    circle->Requests = 0;

    // Repeating the same type and title must ask for nothing.
    circle->SetHighlightType(htOptions);
    circle->SetTitle(QStringLiteral("&Port"));
    EXPECT_EQ(circle->Requests, 0);

    // A new type restyles the circle, here to the calibration red 0x0000FF, and needs at least one
    // repaint.
    circle->SetHighlightType(htCalibration);
    EXPECT_GE(circle->Requests, 1);
    EXPECT_EQ(circle->Style().RingColor, 0x0000FF);
}

// Each Board test gets a fresh fixture, and with it a fresh main window.
class Board : public testing::Test, protected BoardFixture {};

TEST_F(Board, LinkedCirclesLightTogetherAndShareOnePopupAndEntry)
{
    // Two circles with the same title and panel are linked; the panel's negative left is in
    // main-window coordinates.
    TRadioPanel* panel = AddPanel(QStringLiteral("IEnablePanel"), -66, 239, 224, 70);
    TBoardHighlight* first = AddCircle(QStringLiteral("IEnableHighlight1"), QStringLiteral("IRQ &Enable"), panel, 71, 52, 16, 14);
    TBoardHighlight* second = AddCircle(QStringLiteral("IEnableHighlight0"), QStringLiteral("IRQ &Enable"), panel, 250, 100, 17, 19);
    Show();
    TMenuItem* settings = TypeMenu(QStringLiteral("&Settings"));
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->Count(), 1);
    // One entry serves both linked circles, and its click handler is bound to the circle added
    // first.
    EXPECT_EQ(settings->Items(0)->Caption(), QStringLiteral("IRQ &Enable"));
    EXPECT_EQ(settings->Items(0)->OnClick.Data(), first);

    // Hovering the second first makes it the popup's owner; the other builds none.
    Enter(second);
    EXPECT_TRUE(first->Hovered());
    EXPECT_TRUE(second->Hovered());
    ASSERT_NE(second->Popup(), nullptr);
    EXPECT_EQ(first->Popup(), nullptr);
    // Only one form captioned "IRQ Enable" exists, so the first circle built no popup of its own.
    EXPECT_EQ(FormsCaptioned(QStringLiteral("IRQ Enable")), 1);
    EXPECT_TRUE(second->Popup()->Visible());

    // The pointer is moved off every window first; otherwise the leave could count as moving into
    // the popup.
    PointerAway();
    Leave(second);
    EXPECT_FALSE(second->Popup()->Visible());
    EXPECT_FALSE(first->Hovered());
    EXPECT_FALSE(second->Hovered());

    // The entry belongs to the first circle and still opens the popup the second one built.
    settings->Items(0)->Click();
    EXPECT_TRUE(second->Popup()->Visible());
    EXPECT_TRUE(second->Pinned());
    EXPECT_TRUE(settings->Items(0)->Checked());
    EXPECT_EQ(FormsCaptioned(QStringLiteral("IRQ Enable")), 1);
    // A second click on the checked entry hides the popup and clears the mark.
    settings->Items(0)->Click();
    EXPECT_FALSE(second->Popup()->Visible());
    EXPECT_FALSE(settings->Items(0)->Checked());
}

TEST_F(Board, LeavingIntoThePopupKeepsItUntilThePointerLeavesThePopup)
{
    TRadioPanel* panel = AddBasePanel();
    TBoardHighlight* circle = AddBaseCircle(panel);
    Show();
    Enter(circle);
    TPopupForm* popup = circle->Popup();
    ASSERT_NE(popup, nullptr);
    // Leaving the circle while the pointer is over its popup pins the popup and makes it close
    // when the pointer leaves the popup.
    PointerInside(popup);
    Leave(circle);
    EXPECT_TRUE(popup->Visible());
    EXPECT_TRUE(circle->Pinned());
    EXPECT_TRUE(popup->CloseOnLeave());
    // Moving from one control of the popup to another doesn't close it.
    popup->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(popup->Visible());
    // Only a leave with the pointer outside the popup closes it, and the close clears CloseOnLeave
    // and the hover.
    PointerAway();
    popup->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(popup->Visible());
    EXPECT_FALSE(circle->Hovered());
    EXPECT_FALSE(popup->CloseOnLeave());
    // Shown again from hidden, the popup is not pinned.
    Enter(circle);
    EXPECT_TRUE(popup->Visible());
    EXPECT_FALSE(circle->Pinned());
}

TEST_F(Board, AClickPinsThePopupAndDoneOrTheCloseBoxCloseIt)
{
    TRadioPanel* panel = AddPanel(QStringLiteral("BufferPanel"), 733, 230, 172, 91);
    TBoardHighlight* circle = AddCircle(QStringLiteral("BufferHighlight"), QStringLiteral("&Buffer Enabling"), panel, 423, 52, 33, 25);
    Show();
    TMenuItem* entry = TypeMenu(QStringLiteral("&Settings"))->Items(0);
    Enter(circle);
    // A click while hovered pins the popup. The leave that follows hides nothing, and the circle
    // stays hovered as long as the pinned popup is open.
    circle->Click();
    PointerAway();
    Leave(circle);
    TPopupForm* popup = circle->Popup();
    EXPECT_TRUE(popup->Visible());
    EXPECT_TRUE(entry->Checked());
    EXPECT_TRUE(circle->Hovered());
    popup->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(popup->Visible()) << "pinned by a click, the popup stays when the pointer leaves it";

    // Done hides the popup, clears the entry's mark and ends the hover.
    Button(popup, "DoneButton")->Click();
    EXPECT_FALSE(popup->Visible());
    EXPECT_FALSE(entry->Checked());
    EXPECT_FALSE(circle->Hovered());

    entry->Click();
    EXPECT_TRUE(popup->Visible());
    // WM_CLOSE, the close box, hides and unchecks as Done does.
    popup->Perform(WM_CLOSE, 0, 0);
    EXPECT_FALSE(popup->Visible());
    EXPECT_FALSE(entry->Checked());
}

// Done from the keyboard closes the popup while the pointer stays on the circle, so no new enter comes.
// A click there shows the popup again before pinning it: the check mark never marks a hidden popup.
TEST_F(Board, AClickAfterThePopupClosedUnderThePointerShowsItPinned)
{
    TRadioPanel* panel = AddPanel(QStringLiteral("BufferPanel"), 733, 230, 172, 91);
    TBoardHighlight* circle = AddCircle(QStringLiteral("BufferHighlight"), QStringLiteral("&Buffer Enabling"), panel, 423, 52, 33, 25);
    Show();
    TMenuItem* entry = TypeMenu(QStringLiteral("&Settings"))->Items(0);
    Enter(circle);
    TPopupForm* popup = circle->Popup();
    ASSERT_NE(popup, nullptr);
    // Done closes the popup with no leave, so the circle still believes the pointer is on it.
    Button(popup, "DoneButton")->Click();
    ASSERT_FALSE(popup->Visible());

    circle->Click();
    EXPECT_TRUE(popup->Visible());
    EXPECT_TRUE(circle->Pinned());
    EXPECT_TRUE(circle->Hovered());
    EXPECT_TRUE(entry->Checked());
}

// The pointer rests on a circle whose popup opens elsewhere. Each window that shows or hides makes the
// window system announce the pointer to the main window again, from its top window down to the board
// image; that is no leave of the circle, or the popup would close and open again without end.
TEST_F(Board, APopupStaysOpenWhileThePointerRestsOnItsCircle)
{
    TRadioPanel* panel = AddPanel(QStringLiteral("BufferPanel"), 733, 230, 172, 91);
    TBoardHighlight* circle = AddCircle(QStringLiteral("BufferHighlight"), QStringLiteral("&Buffer Enabling"), panel, 423, 52, 33, 25);
    Show();
    PointerAway();
    Flush();
    // Moves the real pointer to the circle's centre in screen coordinates, and gives the window
    // system up to 200 ms to deliver the enter.
    Mouse->SetCursorPos(circle->ClientToScreen(TPoint{circle->Width() / 2, circle->Height() / 2}));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    TPopupForm* popup = circle->Popup();
    ASSERT_NE(popup, nullptr) << "the pointer on the circle opens its popup";
    // Counts how often the popup is shown again after this point.
    int shown = 0;
    // Moving the pointer away ends an endless close and open, so that the test fails instead of hanging.
    popup->OnShow = TNotifyEvent(popup, [&shown](TObject*) {
        if (++shown == 3)
            PointerAway();
    }, 1);

    // Showing and hiding another top-level window makes the window system announce the pointer to
    // the main window again.
    TForm other(nullptr);
    other.SetBounds(0, 0, 100, 80);
    other.Show();
    Flush();
    other.Hide();
    // Up to 300 ms for those announcements and anything they trigger.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
    EXPECT_TRUE(popup->Visible());
    EXPECT_TRUE(circle->Hovered());
    EXPECT_EQ(shown, 0) << "the popup closed and opened again";
    // The handler captures the local shown by reference while the popup lives until the fixture
    // ends, so it is cleared before shown goes out of scope.
    popup->OnShow = TNotifyEvent();
    // Leaves the pointer off the board for the fixture's teardown.
    PointerAway();
}

TEST_F(Board, BoardStartOpensAndPinsTheFirstCircle)
{
    TRadioPanel* panel = AddBasePanel();
    TBoardHighlight* circle = AddBaseCircle(panel);
    Show();
    PointerAway();
    // The form count shows whether a board start built any popup.
    const int forms = Screen->FormCount();
    Image->Perform(WM_BOARDSTART, 0, 0);
    EXPECT_EQ(Screen->FormCount(), forms) << "without First, nothing happens";
    EXPECT_EQ(circle->Popup(), nullptr);

    // With a first circle set, the board start builds its popup, shows it pinned and checks its
    // entry.
    Image->SetFirst(circle);
    Image->Perform(WM_BOARDSTART, 0, 0);
    ASSERT_NE(circle->Popup(), nullptr);
    EXPECT_TRUE(circle->Popup()->Visible());
    EXPECT_TRUE(circle->Pinned());
    EXPECT_TRUE(TypeMenu(QStringLiteral("&Settings"))->Items(0)->Checked());
}

TEST_F(Board, PreviousAndNextWalkTheTypeMenuAndWrap)
{
    TRadioPanel* base = AddBasePanel();
    TRadioPanel* buffer = AddPanel(QStringLiteral("BufferPanel"), 733, 230, 172, 91);
    TRadioPanel* irq = AddPanel(QStringLiteral("IRQPanel"), 376, 467, 236, 118);
    TBoardHighlight* a = AddCircle(QStringLiteral("A"), QStringLiteral("Base &Address"), base, 468, 9, 52, 30);
    TBoardHighlight* b = AddCircle(QStringLiteral("B"), QStringLiteral("&Buffer Enabling"), buffer, 423, 52, 33, 25);
    TBoardHighlight* c = AddCircle(QStringLiteral("C"), QStringLiteral("&IRQ Level"), irq, 155, 299, 42, 17);
    Show();
    PointerAway();
    TMenuItem* settings = TypeMenu(QStringLiteral("&Settings"));
    // Entries keep the order in which the circles were added, and each is named by its title's
    // stem plus 1.
    ASSERT_EQ(settings->Count(), 3);
    EXPECT_EQ(settings->Items(0)->Name(), QStringLiteral("BaseAddress1"));
    EXPECT_EQ(settings->Items(1)->Name(), QStringLiteral("BufferEnabling1"));
    EXPECT_EQ(settings->Items(2)->Name(), QStringLiteral("IRQLevel1"));

    // From the first entry Previous wraps to the last one, hiding A's popup and moving the check
    // mark to C's entry.
    settings->Items(0)->Click();
    Button(a->Popup(), "PreviousButton")->Click();
    EXPECT_FALSE(a->Popup()->Visible());
    ASSERT_NE(c->Popup(), nullptr);
    EXPECT_TRUE(c->Popup()->Visible());
    EXPECT_TRUE(c->Pinned());
    EXPECT_TRUE(settings->Items(2)->Checked());
    EXPECT_FALSE(settings->Items(0)->Checked());

    // From the last entry Next wraps to the first; Next from A then reaches B, whose popup is
    // built on demand.
    Button(c->Popup(), "NextButton")->Click();
    EXPECT_FALSE(c->Popup()->Visible());
    EXPECT_TRUE(a->Popup()->Visible());
    Button(a->Popup(), "NextButton")->Click();
    ASSERT_NE(b->Popup(), nullptr);
    EXPECT_TRUE(b->Popup()->Visible());
}

TEST_F(Board, WithASingleEntryPreviousAndNextReopenTheSamePopupPinned)
{
    TRadioPanel* panel = AddBasePanel();
    TBoardHighlight* circle = AddBaseCircle(panel);
    Show();
    PointerAway();
    Enter(circle);
    TPopupForm* popup = circle->Popup();
    // With one entry both buttons land on the same circle, which shows its popup pinned again
    // instead of building a second form.
    Button(popup, "NextButton")->Click();
    EXPECT_TRUE(popup->Visible());
    EXPECT_TRUE(circle->Pinned());
    Button(popup, "PreviousButton")->Click();
    EXPECT_TRUE(popup->Visible());
    EXPECT_TRUE(circle->Pinned());
    EXPECT_EQ(FormsCaptioned(QStringLiteral("Base Address")), 1);
}

TEST_F(Board, ActivationLightsTheCircleAndItsLinkedCirclesAndBringsThemToTheFront)
{
    TRadioPanel* panel = AddPanel(QStringLiteral("IRQPanel"), 376, 467, 236, 118);
    TBoardHighlight* one = AddCircle(QStringLiteral("IRQHighlight3"), QStringLiteral("&IRQ Level"), panel, 155, 299, 42, 17);
    // A circle of another title stands between the linked ones in the image's control list.
    AddCircle(QStringLiteral("Other"), QStringLiteral("Base &Address"), nullptr, 468, 9, 52, 30);
    TBoardHighlight* two = AddCircle(QStringLiteral("IRQHighlight2"), QStringLiteral("&IRQ Level"), panel, 395, 205, 20, 40);
    TBoardHighlight* three = AddCircle(QStringLiteral("IRQHighlight1"), QStringLiteral("&IRQ Level"), panel, 472, 261, 13, 43);
    Show();
    PointerAway();
    Enter(one);
    // Activating one circle's popup lights every circle linked to it.
    one->Popup()->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
    for (TBoardHighlight* circle : {one, two, three})
        EXPECT_TRUE(circle->Active());
    // Each linked circle moved to the end once; the other circle is now first.
    EXPECT_EQ(Image->Controls(0)->Name(), QStringLiteral("Other"));
    // The linked circles were moved, not added again, so the image still has four controls.
    EXPECT_EQ(Image->ControlCount(), 4);
    // Deactivation turns all three off again.
    one->Popup()->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
    for (TBoardHighlight* circle : {one, two, three})
        EXPECT_FALSE(circle->Active());
}

TEST_F(Board, APanelHeldByACircleOfAnotherTitleIsRefused)
{
    TRadioPanel* panel = AddBasePanel();
    AddCircle(QStringLiteral("BaseHighlight"), QStringLiteral("Base &Address"), panel);
    TBoardHighlight* buffer = AddCircle(QStringLiteral("BufferHighlight"), QStringLiteral("&Buffer Enabling"), nullptr);
    // The panel already belongs to a circle titled "Base &Address", so a circle of another title
    // keeps no panel.
    buffer->SetRadioPanel(panel);
    EXPECT_EQ(buffer->RadioPanel(), nullptr);
    TBoardHighlight* linked = AddCircle(QStringLiteral("BaseHighlight2"), QStringLiteral("Base &Address"), nullptr);
    // A circle with the same title may take the panel and so becomes linked.
    linked->SetRadioPanel(panel);
    EXPECT_EQ(linked->RadioPanel(), panel);
}

// ----- The popup's layout and place ------------------------------------------------------------------------

TEST_F(Board, PopupLayoutFollowsTheMemoHeight)
{
    TRadioPanel* panel = AddBasePanel();
    TBoardHighlight* circle = AddBaseCircle(panel);
    Show();
    Enter(circle);
    TPopupForm* popup = circle->Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Caption(), QStringLiteral("Base Address"));
    EXPECT_EQ(popup->Tag(), 1);
    EXPECT_EQ(popup->BorderStyle(), bsSizeToolWin);
    EXPECT_EQ(popup->FormStyle(), fsStayOnTop);
    // The panel is moved into the popup at its top-left corner and shown there.
    EXPECT_EQ(panel->Parent(), popup);
    EXPECT_EQ(panel->Left(), 0);
    EXPECT_EQ(panel->Top(), 0);
    EXPECT_TRUE(panel->Visible());
    EXPECT_TRUE(panel->InPopup());
    const int width = popup->ClientWidth();
    const int height = popup->ClientHeight();
    // The base panel is 116 high. The memo starts one pixel below it at 117 and is 58 high. The
    // buttons start 6 lower at 181 and are 25 high, which ends at 206. The status bar adds 19, for
    // 225.
    EXPECT_EQ(height, 225);
    EXPECT_GE(popup->Width(), 194);
    // The minimum size equals the first size, so the popup can grow but not shrink.
    EXPECT_EQ(popup->Constraints()->MinWidth(), popup->Width());
    EXPECT_EQ(popup->Constraints()->MinHeight(), popup->Height());
    auto bounds = [popup](const char* name) {
        return static_cast<TControl*>(popup->FindComponent(QString::fromLatin1(name)))->BoundsRect();
    };
    // Memo and buttons keep a 6-pixel margin; Next is centred and Done ends 6 pixels before the
    // right edge.
    EXPECT_EQ(bounds("StatusMemo"), Bounds(6, 117, width - 12, 58));
    EXPECT_EQ(bounds("PreviousButton"), Bounds(6, 181, 58, 25));
    EXPECT_EQ(bounds("NextButton"), Bounds((width - 58) / 2, 181, 58, 25));
    EXPECT_EQ(bounds("DoneButton"), Bounds(width - 64, 181, 58, 25));
    EXPECT_EQ(bounds("PopupStatus"), Bounds(0, 206, width, 19));
    ASSERT_NE(popup->PopupStatus, nullptr);
    EXPECT_EQ(popup->PopupStatus->Name(), QStringLiteral("PopupStatus"));
    auto* memo = qobject_cast<TMemo*>(popup->FindComponent(QStringLiteral("StatusMemo")));
    EXPECT_EQ(memo->Lines()->ToStringList(), panel->Lines()->ToStringList());
    EXPECT_TRUE(memo->ReadOnly());
    // The panel holds the focus, so its options are ready for the keyboard.
    EXPECT_EQ(popup->FocusedControl(), panel);

    // Enlarging the window carries the controls along by their anchors.
    popup->SetClientSize(width + 40, height + 30);
    EXPECT_EQ(bounds("StatusMemo"), Bounds(6, 117, width + 40 - 12, 88));
    EXPECT_EQ(bounds("DoneButton"), Bounds(width + 40 - 64, 211, 58, 25));
    EXPECT_EQ(bounds("PreviousButton"), Bounds(6, 211, 58, 25));
    EXPECT_EQ(bounds("PopupStatus"), Bounds(0, 236, width + 40, 19));
}

TEST_F(Board, PopupIsPlacedByThePanelsDesignedOffsetAndKeptOnTheScreen)
{
    // The popups are placed by their panels' designed offsets, not centred on the form.
    Image->SetCenterOnForm(false);
    TRadioPanel* left = AddPanel(QStringLiteral("LeftPanel"), -20, 300, 150, 60);
    TRadioPanel* wide = AddPanel(QStringLiteral("WidePanel"), 100, 100, 1100, 60);
    TRadioPanel* placed = AddPanel(QStringLiteral("PlacedPanel"), 300, 200, 150, 60);
    TBoardHighlight* a = AddCircle(QStringLiteral("A"), QStringLiteral("&Left"), left, 10, 10);
    TBoardHighlight* b = AddCircle(QStringLiteral("B"), QStringLiteral("&Wide"), wide, 60, 10);
    TBoardHighlight* c = AddCircle(QStringLiteral("C"), QStringLiteral("&Placed"), placed, 110, 10);
    Show();
    // Show records the image's position, which placing the popups needs.
    ASSERT_TRUE(Image->PositionRecorded());
    // Each enter builds and shows that circle's popup.
    for (TBoardHighlight* circle : {a, b, c})
        Enter(circle);
    // Left: 162 − (162 − (−20)) = −20, moved onto the screen.
    EXPECT_EQ(a->Popup()->Left(), 0);
    EXPECT_EQ(a->Popup()->Top(), 300);
    // Wider than the screen: its right edge meets the screen's, its left goes negative.
    EXPECT_EQ(b->Popup()->Left(), Screen->Width() - b->Popup()->Width());
    EXPECT_LT(b->Popup()->Left(), 0);
    // A popup that fits stays at its panel's designed place.
    EXPECT_EQ(c->Popup()->Left(), 300);
    EXPECT_EQ(c->Popup()->Top(), 200);
}

// Above the screen's top the popup comes down to it; below the bottom it goes up until its lower edge
// meets the screen's.
TEST_F(Board, PopupIsKeptOnTheScreenAtTheTopAndTheBottom)
{
    Image->SetCenterOnForm(false);
    TRadioPanel* high = AddPanel(QStringLiteral("HighPanel"), 300, -50, 150, 60);
    TRadioPanel* low = AddPanel(QStringLiteral("LowPanel"), 300, 700, 150, 60);
    TBoardHighlight* a = AddCircle(QStringLiteral("A"), QStringLiteral("&High"), high, 10, 10);
    TBoardHighlight* b = AddCircle(QStringLiteral("B"), QStringLiteral("&Low"), low, 60, 10);
    Show();
    Enter(a);
    Enter(b);
    EXPECT_EQ(a->Popup()->Left(), 300);
    EXPECT_EQ(a->Popup()->Top(), 0);
    EXPECT_EQ(b->Popup()->Left(), 300);
    EXPECT_EQ(b->Popup()->Top(), Screen->Height() - b->Popup()->Height());
    EXPECT_LT(b->Popup()->Top(), 700);
}

// Shown again, the popup stands where the user last moved it, not at its first place.
TEST_F(Board, APopupShownAgainStandsWhereTheUserMovedIt)
{
    TRadioPanel* panel = AddBasePanel();
    TBoardHighlight* circle = AddBaseCircle(panel);
    Show();
    PointerAway();
    Enter(circle);
    TPopupForm* popup = circle->Popup();
    ASSERT_NE(popup, nullptr);
    // Makes sure moving to 40 is a real change of position.
    ASSERT_NE(popup->Left(), 40);
    // Stands in for the user dragging the popup.
    popup->SetBounds(40, 500, popup->Width(), popup->Height());
    // With the pointer away, the leave hides the popup.
    Leave(circle);
    ASSERT_FALSE(popup->Visible());

    Enter(circle);
    EXPECT_TRUE(popup->Visible());
    EXPECT_EQ(popup->Left(), 40);
    EXPECT_EQ(popup->Top(), 500);
}

// The panel's activation events become the popup's; its enter event runs whenever the focus comes back
// into the panel from the popup's buttons or text box, but not when the popup is shown again while the
// focus stayed in the panel.
TEST_F(Board, ThePanelsEventsFollowItIntoThePopup)
{
    TRadioPanel* panel = AddBasePanel();
    int entered = 0;
    panel->OnActivate = TNotifyEvent(panel, [](TObject*) {}, 1);
    panel->OnDeactivate = TNotifyEvent(panel, [](TObject*) {}, 2);
    // The enter event must still report the panel as its sender, not the popup.
    panel->OnEnter = TNotifyEvent(panel, [&](TObject* sender) {
        EXPECT_EQ(sender, panel);
        ++entered;
    }, 3);
    TBoardHighlight* circle = AddBaseCircle(panel);
    Show();
    PointerAway();
    Enter(circle);
    TPopupForm* popup = circle->Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->OnActivate == panel->OnActivate);
    EXPECT_TRUE(popup->OnDeactivate == panel->OnDeactivate);
    // First showing the popup focuses the panel, which counts as one enter.
    EXPECT_EQ(entered, 1) << "the popup gives the panel the focus";

    // Each of the four other controls in turn takes the focus and gives it back, and each return
    // must fire the enter once.
    for (const char* away : {"PreviousButton", "NextButton", "DoneButton", "StatusMemo"}) {
        popup->FocusControl(qobject_cast<TWinControl*>(popup->FindComponent(QString::fromLatin1(away))));
        const int before = entered;
        popup->FocusControl(panel);
        EXPECT_EQ(entered, before + 1) << "back from " << away;
    }

    // Hiding and showing again leaves the focus in the panel, so no enter fires.
    const int before = entered;
    Leave(circle);
    ASSERT_FALSE(popup->Visible());
    Enter(circle);
    ASSERT_TRUE(popup->Visible());
    EXPECT_EQ(popup->FocusedControl(), panel);
    EXPECT_EQ(entered, before) << "the focus never left the panel";
    // The handler captures locals by reference and the panel lives until the fixture ends, so it
    // is cleared here.
    panel->OnEnter = TNotifyEvent();
}

TEST_F(Board, APopupWithoutPanelSitsBelowTheBoardImageWithTheFocusOnDone)
{
    Image->SetCenterOnForm(false);
    TBoardHighlight* circle = AddCircle(QStringLiteral("Info"), QStringLiteral("&Info"), nullptr, 10, 10);
    Show();
    Enter(circle);
    TPopupForm* popup = circle->Popup();
    // A popup with no panel has the fixed size 194 x 141.
    EXPECT_EQ(popup->Width(), 194);
    EXPECT_EQ(popup->Height(), 141);
    // Its left matches the image's at 162, and its top lies 38 below the image's bottom at 122 +
    // 401.
    EXPECT_EQ(popup->Left(), 162);
    EXPECT_EQ(popup->Top(), 122 + 401 + 38);
    // With no panel to focus, Done takes the focus.
    EXPECT_EQ(popup->FocusedControl(), Button(popup, "DoneButton"));
}

// ----- Menus -------------------------------------------------------------------------------------------------

struct MenuOrderCase {
    // The types of the circles, in the order they are added.
    std::vector<THighlightType> Order;
    friend void PrintTo(const MenuOrderCase& test, std::ostream* out)
    {
        for (THighlightType type : test.Order)
            *out << static_cast<int>(type) << " ";
    }
};

// Combines the parameter with the fixture, so each order gets its own window.
class MenuOrder : public testing::TestWithParam<MenuOrderCase>, protected BoardFixture {};

TEST_P(MenuOrder, TypeMenusStandBeforeHelpInTheirOrder)
{
    int n = 0;
    for (THighlightType type : GetParam().Order) {
        // Circles 40 pixels apart, each with its own title and no panel, one per type.
        AddCircle(QStringLiteral("C%1").arg(n), QStringLiteral("Circle &%1").arg(n), nullptr, 10 + 40 * n, 10, 30, 20, type);
        ++n;
    }
    Show();
    // Whatever the order of the circles, the type menus come out Settings, Calibration, Options,
    // before Help.
    EXPECT_EQ(MenuBarCaptions(), (QStringList{QStringLiteral("&File"), QStringLiteral("&Settings"), QStringLiteral("&Calibration"),
                                              QStringLiteral("&Options"), QStringLiteral("&Help")}));
    EXPECT_EQ(TypeMenu(QStringLiteral("&Settings"))->Name(), QStringLiteral("Settings1"));
    EXPECT_EQ(TypeMenu(QStringLiteral("&Calibration"))->Name(), QStringLiteral("Calibration1"));
    EXPECT_EQ(TypeMenu(QStringLiteral("&Options"))->Name(), QStringLiteral("Options1"));
}

INSTANTIATE_TEST_SUITE_P(AnyOrder, MenuOrder,
                         testing::Values(MenuOrderCase{{htOptions, htCalibration, htSettings}},
                                         MenuOrderCase{{htSettings, htOptions, htCalibration}},
                                         MenuOrderCase{{htCalibration, htSettings, htOptions}}));

TEST_F(Board, TypeMenuNamesSkipNamesTheOwnerHas)
{
    // Main already owns components named Settings1 and BaseAddress1, so the new menu and entry
    // take the next free number, 2.
    auto* taken = new TMenuItem(Main.get());
    taken->SetName(QStringLiteral("Settings1"));
    auto* takenEntry = new TMenuItem(Main.get());
    takenEntry->SetName(QStringLiteral("BaseAddress1"));
    AddCircle(QStringLiteral("BaseHighlight"), QStringLiteral("Base &Address"), nullptr);
    Show();
    EXPECT_EQ(TypeMenu(QStringLiteral("&Settings"))->Name(), QStringLiteral("Settings2"));
    EXPECT_EQ(TypeMenu(QStringLiteral("&Settings"))->Items(0)->Name(), QStringLiteral("BaseAddress2"));
}

TEST_F(Board, WithoutHelpTheTypeMenusAreAppended)
{
    // Deletes Help, the second item, so no item is left for the type menus to stand before.
    delete Menu->Items()->Items(1);
    AddCircle(QStringLiteral("A"), QStringLiteral("&A"), nullptr, 10, 10, 30, 20, htOptions);
    AddCircle(QStringLiteral("B"), QStringLiteral("&B"), nullptr, 60, 10, 30, 20, htSettings);
    Show();
    EXPECT_EQ(MenuBarCaptions(), (QStringList{QStringLiteral("&File"), QStringLiteral("&Settings"), QStringLiteral("&Options")}));
}

TEST_F(Board, ASameTitleOfAnotherTypeGetsItsOwnEntry)
{
    // The same title under two types gives one entry in each type menu.
    AddCircle(QStringLiteral("A"), QStringLiteral("&Port"), nullptr, 10, 10, 30, 20, htSettings);
    AddCircle(QStringLiteral("B"), QStringLiteral("&Port"), nullptr, 60, 10, 30, 20, htOptions);
    AddCircle(QStringLiteral("E"), QString(), nullptr, 110, 10, 30, 20, htCalibration);
    Show();
    EXPECT_EQ(TypeMenu(QStringLiteral("&Settings"))->Count(), 1);
    EXPECT_EQ(TypeMenu(QStringLiteral("&Options"))->Count(), 1);
    // An empty title makes its type menu but no entry.
    ASSERT_NE(TypeMenu(QStringLiteral("&Calibration")), nullptr);
    EXPECT_EQ(TypeMenu(QStringLiteral("&Calibration"))->Count(), 0);
}

TEST_F(Board, AnEntryOutlivesNoCircle)
{
    TBoardHighlight* first = AddCircle(QStringLiteral("A"), QStringLiteral("&Port"), nullptr, 10, 10);
    TBoardHighlight* second = AddCircle(QStringLiteral("B"), QStringLiteral("&Port"), nullptr, 60, 10);
    Show();
    TMenuItem* settings = TypeMenu(QStringLiteral("&Settings"));
    ASSERT_EQ(settings->Count(), 1);
    // Deleting the circle an entry is bound to hands the entry to the remaining circle with that
    // title.
    delete first;
    ASSERT_EQ(settings->Count(), 1);
    EXPECT_EQ(settings->Items(0)->OnClick.Data(), second);
    // With no circle of that title left, the entry goes too.
    delete second;
    EXPECT_EQ(settings->Count(), 0);
}

// A title changed after the first paint changes no entry (lookups then use the new title), but the
// entry the circle registered is still the one it hands on or removes when it goes.
TEST_F(Board, TheRegisteredEntryGoesWithItsCircleWhateverItsTitleBecame)
{
    TBoardHighlight* alone = AddCircle(QStringLiteral("A"), QStringLiteral("&Port"), nullptr, 10, 10);
    TBoardHighlight* first = AddCircle(QStringLiteral("B"), QStringLiteral("&Speed"), nullptr, 60, 10);
    TBoardHighlight* second = AddCircle(QStringLiteral("C"), QStringLiteral("&Speed"), nullptr, 110, 10);
    Show();
    TMenuItem* settings = TypeMenu(QStringLiteral("&Settings"));
    ASSERT_EQ(settings->Count(), 2);
    TMenuItem* speed = settings->Items(1);
    ASSERT_EQ(speed->OnClick.Data(), first);

    // Renamed before deletion, the circle still removes the entry it registered under its old
    // title.
    alone->SetTitle(QStringLiteral("&Renamed"));
    delete alone;
    ASSERT_EQ(settings->Count(), 1) << "the entry of a destroyed circle stayed";
    EXPECT_EQ(settings->Items(0), speed);

    // Renamed and deleted, the first circle still hands its entry to the second one.
    first->SetTitle(QStringLiteral("&Renamed"));
    delete first;
    ASSERT_EQ(settings->Count(), 1);
    EXPECT_EQ(speed->OnClick.Data(), second);
    speed->Click();
    EXPECT_TRUE(second->Pinned() || second->Popup() == nullptr);
    delete second;
    EXPECT_EQ(settings->Count(), 0);
}

// Previous or Next towards an item of the type menu that is no circle's entry: nothing could open, so the
// popup the user is in stays open and pinned.
TEST_F(Board, WalkingTowardsAnItemWithoutClickLeavesThePopupOpen)
{
    TRadioPanel* panel = AddBasePanel();
    TBoardHighlight* circle = AddBaseCircle(panel);
    Show();
    PointerAway();
    TMenuItem* settings = TypeMenu(QStringLiteral("&Settings"));
    // A plain item with no circle behind it, after the only entry. With two items, Next and
    // Previous from the entry both land on it.
    auto* plain = new TMenuItem(Main.get());
    plain->SetCaption(QStringLiteral("&Notes"));
    settings->Add(plain);
    settings->Items(0)->Click();
    TPopupForm* popup = circle->Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->Visible());

    for (const char* button : {"NextButton", "PreviousButton"}) {
        Button(popup, button)->Click();
        EXPECT_TRUE(popup->Visible()) << button;
        EXPECT_TRUE(circle->Pinned()) << button;
        EXPECT_TRUE(settings->Items(0)->Checked()) << button;
    }
}

// Each type tints its looks in its own colour: the middle of a circle carries 0.16 of the look's strength,
// options blue at 0.25, 0.5 and 1, calibration red and settings yellow at 0.5, 0.75 and 1 (plain, lit,
// bright), over the photograph's red 0x20, green 0x50, blue 0x20.
TEST_F(Board, EachTypeTintsItsLooksInItsColourAndStrengths)
{
    struct StyleCase {
        THighlightType Type;
        uint32_t Red, Green, Blue; // the ring colour's channels
        float Plain, Lit, Bright;
    };
    // Options uses blue at 0.25, 0.5 and 1; calibration red and settings yellow use 0.5, 0.75 and
    // 1.
    const StyleCase cases[] = {{htOptions, 0, 0, 255, 0.25f, 0.5f, 1.0f},
                               {htCalibration, 255, 0, 0, 0.5f, 0.75f, 1.0f},
                               {htSettings, 255, 255, 0, 0.5f, 0.75f, 1.0f}};
    std::vector<TBoardHighlight*> circles;
    // Circles 31 pixels square, so pixel (15, 15) maps to x = y = 0, the middle.
    for (int i = 0; i < 3; ++i)
        circles.push_back(AddCircle(QStringLiteral("C%1").arg(i), QStringLiteral("&T%1").arg(i), nullptr, 10 + 60 * i,
                                    10, 31, 31, cases[i].Type));
    Show();
    // Settings plain has w = 0.08. Red is 32 · 0.92 + 20.4 = 49.84, giving 50; blue is 32 · 0.92 =
    // 29.44, giving 29.
    auto tinted = [](const StyleCase& c, float strength) {
        const float w = 0.16f * strength;
        return (Mix(0x20, c.Red, w) << 16) | (Mix(0x50, c.Green, w) << 8) | Mix(0x20, c.Blue, w);
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const StyleCase& c = cases[i];
        // The looks exist only after the first paint.
        ASSERT_TRUE(circles[i]->Prepared());
        // The fourth byte is masked off, since only the colour channels are compared.
        EXPECT_EQ(circles[i]->PlainLook().ScanLine(15)[15] & 0xFFFFFF, tinted(c, c.Plain));
        EXPECT_EQ(circles[i]->LitLook().ScanLine(15)[15] & 0xFFFFFF, tinted(c, c.Lit));
        EXPECT_EQ(circles[i]->BrightLook().ScanLine(15)[15] & 0xFFFFFF, tinted(c, c.Bright));
    }
}

// ----- Repaints ---------------------------------------------------------------------------------------------

// Collects the boxes a widget is asked to paint.
class PaintBoxes : public QObject {
public:
    // The filter stays on the widget until this object is destroyed.
    explicit PaintBoxes(QWidget* widget) { widget->installEventFilter(this); }
    QList<QRect> Boxes;

protected:
    // Records the rectangle and returns false, so the paint itself goes ahead.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            Boxes.append(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

// An option panel draws nothing that shows the focus: the focus going into it, through its edit and out
// again paints nothing of it beyond the edit's own box.
TEST_F(Board, TheFocusMovingThroughAPopupsPanelRepaintsNoneOfIt)
{
    TRadioPanel* panel = AddBasePanel();
    // The edit is owned by Main but lives inside the panel at 24, 40.
    auto* edit = new TEdit(Main.get());
    edit->SetParent(panel);
    edit->SetBounds(24, 40, 41, 21);
    TBoardHighlight* circle = AddBaseCircle(panel);
    Show();
    Enter(circle);
    TPopupForm* popup = circle->Popup();
    ASSERT_NE(popup, nullptr);
    // Lets the popup's first paints finish before any painting is recorded.
    Flush();
    // The panel's and the edit's Qt widgets, reached through their window handles.
    QWidget* surface = dynamic_cast<QtWindow*>(panel->Handle())->Widget();
    QWidget* editWidget = dynamic_cast<QtWindow*>(edit->Handle())->Widget();
    PaintBoxes paints(surface);

    edit->SetFocus();
    Flush();
    // Each assertion confirms that Qt moved the focus to where it was sent, so the paints recorded
    // belong to that focus path.
    ASSERT_EQ(QApplication::focusWidget(), editWidget);
    popup->FocusControl(panel);
    Flush();
    ASSERT_EQ(QApplication::focusWidget(), surface);
    Button(popup, "DoneButton")->SetFocus();
    Flush();
    ASSERT_NE(QApplication::focusWidget(), surface);

    // Every recorded paint rectangle, in the panel's coordinates, must lie within the edit's
    // geometry.
    for (const QRect& box : paints.Boxes)
        EXPECT_TRUE(editWidget->geometry().contains(box)) << "painted " << box.x() << "," << box.y() << " "
                                                          << box.width() << "x" << box.height();
}

} // namespace
