#pragma once

#include <QProxyStyle>

// The look of the native controls: the toolkit's Fusion style, except that a combo box gives its text the
// room a classic box does. The boxes' widths were set for a 2-pixel frame and a 17-pixel arrow button;
// Fusion's frame and arrow take more, and the text would lose it.
//
// Fusion keeps the pictures of the button bevels and combo boxes it has drawn, found again by, among other
// things, the identity of the palette they were drawn with. A control whose colours are set has a palette
// object of its own even when its colours are the application's, so no two controls shared a picture and
// each one's first paint drew it anew. A palette with exactly the application's colours is drawn as the
// application's own: the same pixels, and one picture for all such controls.
class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;

    static constexpr int ComboFrame = 2;
    static constexpr int ComboArrowWidth = 17;
};
