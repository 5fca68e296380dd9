#include "platform/qt/ProgramStyle.h"

#include <QStyleFactory>
#include <QStyleOptionComplex>

ProgramStyle::ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QRect ProgramStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                   const QWidget* widget) const
{
    if (control != CC_ComboBox || (part != SC_ComboBoxEditField && part != SC_ComboBoxArrow))
        return QProxyStyle::subControlRect(control, option, part, widget);
    const QRect inside = option->rect.adjusted(ComboFrame, ComboFrame, -ComboFrame, -ComboFrame);
    const QRect box = part == SC_ComboBoxArrow
                          ? QRect(inside.right() - ComboArrowWidth + 1, inside.top(), ComboArrowWidth, inside.height())
                          : inside.adjusted(0, 0, -ComboArrowWidth, 0);
    return visualRect(option->direction, option->rect, box);
}
