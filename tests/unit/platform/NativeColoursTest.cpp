// A native control shows its own text colour while it can be used, and the program's colour for disabled
// text (0x6D6D6D) once it is disabled, like every other control.

#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/qt/QtWindow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>

namespace {

// The darkest grey level of the control's picture: that of its text, which is darker than its face and
// its frame.
int DarkestGrey(TWinControl& control)
{
    QCoreApplication::processEvents();
    const QImage picture = dynamic_cast<QtWindow*>(control.Handle())->Widget()->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            darkest = std::min(darkest, qGray(picture.pixel(x, y)));
    return darkest;
}

struct ControlCase {
    const char* Name;
    std::function<TWinControl*(TForm&)> Make;
};

void PrintTo(const ControlCase& c, std::ostream* out)
{
    *out << c.Name;
}

class NativeTextColour : public testing::TestWithParam<ControlCase> {};

TEST_P(NativeTextColour, IsTheControlsOwnWhileEnabledAndTheDisabledColourOnceDisabled)
{
    TForm form(nullptr);
    form.SetClientSize(200, 100);
    TWinControl* control = GetParam().Make(form);
    control->SetParent(&form);
    control->SetBounds(10, 10, 120, 40);
    control->Font()->SetColor(clBlack);
    // The focus stays elsewhere, so that no text cursor is drawn.
    auto* elsewhere = new TButton(&form);
    elsewhere->SetParent(&form);
    elsewhere->SetBounds(140, 10, 50, 25);
    form.Show();
    elsewhere->SetFocus();

    EXPECT_LT(DarkestGrey(*control), 0x30);
    control->SetEnabled(false);
    // The text is drawn smoothed, never darker than the disabled colour itself.
    EXPECT_GE(DarkestGrey(*control), 0x60);
    control->SetEnabled(true);
    EXPECT_LT(DarkestGrey(*control), 0x30);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, NativeTextColour,
    testing::Values(ControlCase{"Button",
                                [](TForm& form) {
                                    auto* button = new TButton(&form);
                                    button->SetCaption(QStringLiteral("MMMM"));
                                    return button;
                                }},
                    ControlCase{"Edit",
                                [](TForm& form) {
                                    auto* edit = new TEdit(&form);
                                    edit->SetText(QStringLiteral("MMMM"));
                                    return edit;
                                }},
                    ControlCase{"Memo",
                                [](TForm& form) {
                                    auto* memo = new TMemo(&form);
                                    memo->SetText(QStringLiteral("MMMM"));
                                    return memo;
                                }}),
    [](const testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.Name); });

} // namespace
