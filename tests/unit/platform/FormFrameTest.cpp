// A form counts its outer size and size limits with the frame it expects before its window is first shown.
// The frame the window manager then gives can differ (an estimate made before any window of the kind was
// framed can be off), and the form keeps in each direction what it was asked for: its client size and the
// client sizes its limits were set for, or its outer size and limits when the outer size was asked for.
//
// The offscreen platform frames a shown window with 2 pixels each side, while nothing is known of a tool
// window's frame before the first one shows: ctest runs each test in a process of its own, so the form
// below is the first of its kind and expects none.

#include "platform/Forms.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const QSize& size, std::ostream* out) { *out << size.width() << "x" << size.height(); }
void PrintTo(const QPoint& point, std::ostream* out) { *out << point.x() << "," << point.y(); }

namespace {

constexpr QSize kSmallest(194, 225);
constexpr QSize kShown(300, 260);

QWidget* WindowTitled(const QString& title)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowTitle() == title)
            return widget;
    return nullptr;
}

QSize ClientOf(const TForm& form) { return QSize(form.ClientWidth(), form.ClientHeight()); }
QSize OuterOf(const TForm& form) { return QSize(form.Width(), form.Height()); }

class FormFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        FForm = new TForm(nullptr);
        FForm->SetCaption(QStringLiteral("Framed later"));
        FForm->SetBorderStyle(bsSizeToolWin);
        // As a popup limits itself: no smaller than it was made.
        FForm->SetClientSize(kSmallest.width(), kSmallest.height());
        FForm->Constraints()->SetMinWidth(FForm->Width());
        FForm->Constraints()->SetMinHeight(FForm->Height());
        FExpectedExtra = OuterOf(*FForm) - kSmallest;
        FForm->SetClientSize(kShown.width(), kShown.height());
    }
    void TearDown() override { delete FForm; }

    void Settle() { QApplication::processEvents(); }

    // Hides the shown form and shows it again, as a popup is closed and opened again, and keeps the frame
    // its window then has. That frame must differ from the one expected, or nothing is tested.
    void ShowAgainAfterHiding()
    {
        FForm->Hide();
        Settle();
        FForm->Show();
        Settle();
        FFramedExtra = OuterOf(*FForm) - ClientOf(*FForm);
        ASSERT_NE(FFramedExtra, FExpectedExtra) << "the frame turned out as expected: nothing here is tested";
    }

    TForm* FForm = nullptr;
    QSize FExpectedExtra;
    QSize FFramedExtra;
};

TEST_F(FormFrameTest, AFrameOtherThanExpectedKeepsTheClientSizeAndTheLimitsClientSizes)
{
    FForm->Show();
    Settle();
    EXPECT_EQ(ClientOf(*FForm), kShown);
    ASSERT_NO_FATAL_FAILURE(ShowAgainAfterHiding());
    EXPECT_EQ(ClientOf(*FForm), kShown);

    // The user can make the window no smaller than it was made, and neither can the program.
    const QWidget* window = WindowTitled(QStringLiteral("Framed later"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->minimumSize(), kSmallest);
    FForm->SetClientSize(0, 0);
    EXPECT_EQ(ClientOf(*FForm), kSmallest);
    EXPECT_EQ(OuterOf(*FForm), kSmallest + FFramedExtra);
}

TEST_F(FormFrameTest, AWindowKeptOnTheScreenAgainstItsFarEdgesStaysAgainstThem)
{
    // As a popup is kept on the screen: its right and bottom edges on the screen's.
    FForm->SetBounds(1024 - FForm->Width(), 768 - FForm->Height(), FForm->Width(), FForm->Height());
    FForm->Show();
    Settle();
    ASSERT_NO_FATAL_FAILURE(ShowAgainAfterHiding());
    EXPECT_EQ(ClientOf(*FForm), kShown);
    EXPECT_EQ(QPoint(FForm->Left() + FForm->Width(), FForm->Top() + FForm->Height()), QPoint(1024, 768));
    const QWidget* window = WindowTitled(QStringLiteral("Framed later"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->frameGeometry().bottomRight(), QPoint(1023, 767));
}

TEST_F(FormFrameTest, AnOuterSizeAskedForIsKeptWithItsLimitsAndTheClientGivesWay)
{
    // As a popup is made at least so wide: its outer width asked for, its height by its client.
    const int outerWidth = FForm->Width() + 40;
    FForm->SetWidth(outerWidth);
    FForm->Constraints()->SetMinWidth(outerWidth);
    FForm->Show();
    Settle();
    ASSERT_NO_FATAL_FAILURE(ShowAgainAfterHiding());
    EXPECT_EQ(FForm->Width(), outerWidth);
    EXPECT_EQ(FForm->ClientHeight(), kShown.height());
    const QWidget* window = WindowTitled(QStringLiteral("Framed later"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->frameGeometry().width(), outerWidth);
    FForm->SetClientSize(0, 0);
    EXPECT_EQ(FForm->Width(), outerWidth);
    EXPECT_EQ(FForm->ClientHeight(), kSmallest.height());
}

} // namespace
