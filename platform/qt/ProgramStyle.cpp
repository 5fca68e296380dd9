/*
 * Draws the native controls with Fusion, giving the combo box's text the room of a 2-pixel frame
 * and a 17-pixel arrow. drawPrimitive and drawComplexControl pass button bevels and combo boxes
 * through WithSharedPalette, and hand every other element to Fusion unchanged. subControlRect lays
 * out only the combo's edit field and arrow itself.
 */
#include "platform/qt/ProgramStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOptionComplex>

namespace {
// The option itself, or a copy of it with the application's palette when that has the same colours.
template <typename Option>
const Option* WithSharedPalette(const Option& option, const QWidget* widget, Option& copy)
{
    const QPalette shared = widget ? QApplication::palette(widget) : QApplication::palette();
    // A palette that already is the application's, or whose colours differ from it, is drawn as
    // given.
    if (option.palette.cacheKey() == shared.cacheKey() || option.palette != shared)
        return &option;
    copy = option;
    copy.palette = shared;
    return &copy;
}
} // namespace

ProgramStyle::ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != PE_PanelButtonCommand || !button) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The copy lives here, for the whole call, because WithSharedPalette may return a pointer to
    // it.
    QStyleOptionButton copy;
    QProxyStyle::drawPrimitive(element, WithSharedPalette(*button, widget, copy), painter, widget);
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const
{
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control != CC_ComboBox || !combo) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    QStyleOptionComboBox copy;
    QProxyStyle::drawComplexControl(control, WithSharedPalette(*combo, widget, copy), painter, widget);
}

QRect ProgramStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                   const QWidget* widget) const
{
    if (control != CC_ComboBox || (part != SC_ComboBoxEditField && part != SC_ComboBoxArrow))
        return QProxyStyle::subControlRect(control, option, part, widget);
    const QRect inside = option->rect.adjusted(ComboFrame, ComboFrame, -ComboFrame, -ComboFrame);
    // For a 100×21 box at (0,0), the inside runs from 2 to 97 across. The arrow then starts at 81
    // and is 17 wide. The edit field runs from 2 to 80, 79 wide.
    const QRect box = part == SC_ComboBoxArrow
                          ? QRect(inside.right() - ComboArrowWidth + 1, inside.top(), ComboArrowWidth, inside.height())
                          : inside.adjusted(0, 0, -ComboArrowWidth, 0);
    // In a right-to-left layout this mirrors the box, so the arrow sits at the left.
    return visualRect(option->direction, option->rect, box);
}
