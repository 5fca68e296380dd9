#pragma once

#include <QProxyStyle>

// The look of the native controls: the toolkit's Fusion style, except that a combo box gives its text the
// room a classic box does. The boxes' widths were set for a 2-pixel frame and a 17-pixel arrow button;
// Fusion's frame and arrow take more, and the text would lose it.
class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;

    static constexpr int ComboFrame = 2;
    static constexpr int ComboArrowWidth = 17;
};
