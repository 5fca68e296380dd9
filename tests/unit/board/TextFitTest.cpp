#include "MainWindowFixture.h"

#include "../components/SupporterFixture.h"

#include "components/BoardHighlight.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <cstdlib>
#include <iostream>

// Every text of every window the program shows, measured with its control's own font against the room
// the control gives it, once the window is on the screen: the main window with its header line, the four
// popups, the help, technical-support and installed-cards windows. A label, a button or a status panel
// shows its whole text. A combo box or an edit whose text is longer than its box shows the text's start,
// and has at least the room a classic box gives its text: all but a 2-pixel frame and a 17-pixel arrow
// button. Text boxes may scroll; how many lines each shows and needs is printed:
//   TextFitTest --gtest_filter=*TextBoxes*
//
// The installed-cards window is built only when the program is told the cards' lines, and the driver
// library on the search path reports three cards.

namespace {

// The room a classic combo box leaves its text: its width less a 2-pixel frame at each side and the
// 17-pixel arrow button.
constexpr int ClassicComboChrome = 2 * 2 + 17;

QString Describe(const QWidget* control)
{
    return QStringLiteral("%1 in \"%2\"").arg(QString::fromLatin1(control->metaObject()->className()),
                                              control->window()->windowTitle());
}

// The box a line edit draws its text in, as QLineEdit lays it out: inside its frame, its text margins and
// the two pixels it keeps clear at each side.
QRect TextRoom(const QLineEdit* edit)
{
    QStyleOptionFrame panel;
    panel.initFrom(edit);
    panel.rect = edit->rect();
    panel.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, edit) : 0;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &panel, edit);
    const QMargins margins = edit->textMargins();
    constexpr int lineEditMargin = 2;
    return room.adjusted(margins.left() + lineEditMargin, margins.top(), -margins.right() - lineEditMargin,
                         -margins.bottom());
}

// What a person reads of the text of an edit (alone, or the edit field of a combo box); empty when it
// reads right. The text's start shows: its first character lies in the room. Where the text is wider than
// the room, it is cut only at its end.
QString EditCut(const QLineEdit* edit, const QString& where)
{
    const QRect room = TextRoom(edit);
    const int needs = edit->fontMetrics().horizontalAdvance(edit->text());
    if (needs <= room.width())
        return {};
    // The cursor at the text's start, drawn where the room begins (within the pixel or two the cursor
    // stands left of the first character): the text is not scrolled.
    const int cursorAt = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    if (edit->cursorPosition() != 0 || std::abs(cursorAt - room.left()) > 2)
        return QStringLiteral("%1 \"%2\" needs %3 px, has %4, and does not show its start (cursor at %5)")
            .arg(where, edit->text())
            .arg(needs)
            .arg(room.width())
            .arg(edit->cursorPosition());
    return {};
}

QString NativeCut(QWidget* control)
{
    const QString where = Describe(control);
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = button->rect();
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QString text = QString(button->text()).remove(u'&');
        const int needs = button->fontMetrics().horizontalAdvance(text);
        if (needs > room.width())
            return QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(where, text).arg(needs).arg(room.width());
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        const int needs = label->fontMetrics().horizontalAdvance(label->text());
        if (needs > label->contentsRect().width())
            return QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                .arg(where, label->text())
                .arg(needs)
                .arg(label->contentsRect().width());
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (!combo->lineEdit())
            return {};
        const int classicRoom = combo->width() - ClassicComboChrome;
        if (combo->lineEdit()->width() < classicRoom)
            return QStringLiteral("%1 \"%2\" gives its text %3 px, a classic box %4")
                .arg(where, combo->currentText())
                .arg(combo->lineEdit()->width())
                .arg(classicRoom);
        return EditCut(combo->lineEdit(), where);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control); edit && !qobject_cast<QComboBox*>(edit->parent())) {
        return EditCut(edit, where);
    }
    return {};
}

// The first native control of the window that cuts its text; empty when none does.
QString FirstNativeCut(QWidget* window)
{
    for (QWidget* control : window->findChildren<QWidget*>())
        if (control->isVisible())
            if (QString cut = NativeCut(control); !cut.isEmpty())
                return cut;
    return {};
}

// The first label drawn on the form or its panels that cuts its text; empty when none does.
QString FirstLabelCut(const TWinControl* parent, const QString& window)
{
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* control = parent->Controls(i);
        if (!control->Visible())
            continue;
        if (const auto* panel = qobject_cast<const TWinControl*>(control)) {
            if (QString cut = FirstLabelCut(panel, window); !cut.isEmpty())
                return cut;
        } else if (const auto* label = qobject_cast<const TCustomLabel*>(control)) {
            const QFontMetrics metrics(label->Font()->ToQFont());
            const QStringList lines = label->AccessibleName().split(u'\n');
            const int height = metrics.height() * static_cast<int>(lines.size());
            for (const QString& line : lines) {
                const QStringList pieces = label->WordWrap() ? line.split(u' ') : QStringList{line};
                for (const QString& piece : pieces)
                    if (metrics.horizontalAdvance(piece) > label->Width())
                        return QStringLiteral("label %1 in \"%2\": \"%3\" needs %4 px, has %5")
                            .arg(label->Name(), window, piece)
                            .arg(metrics.horizontalAdvance(piece))
                            .arg(label->Width());
            }
            if (!label->WordWrap() && height > label->Height())
                return QStringLiteral("label %1 in \"%2\": %3 lines need %4 px, has %5")
                    .arg(label->Name(), window)
                    .arg(lines.size())
                    .arg(height)
                    .arg(label->Height());
        }
    }
    return {};
}

QWidget* ShownWindow(const TForm* form)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == form->Caption())
            return window;
    return nullptr;
}

// The first control of a shown form that cuts its text; empty when none does.
QString FirstCut(const TForm* form)
{
    QWidget* window = ShownWindow(form);
    if (!window)
        return QStringLiteral("\"%1\" is not on the screen").arg(form->Caption());
    if (QString cut = FirstLabelCut(form, form->Caption()); !cut.isEmpty())
        return cut;
    return FirstNativeCut(window);
}

// The lines a text box shows whole and the lines its text needs at the box's width.
struct LineCount {
    int Shown = 0;
    int Needed = 0;
};

LineCount Lines(const QPlainTextEdit* memo)
{
    const QFontMetrics metrics(memo->font());
    const qreal margin = memo->document()->documentMargin();
    const qreal width = memo->viewport()->width() - 2 * margin;
    LineCount count;
    count.Shown = static_cast<int>((memo->viewport()->height() - 2 * margin) / metrics.lineSpacing());
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout layout(block.text(), memo->font());
        QTextOption option;
        option.setWrapMode(memo->lineWrapMode() == QPlainTextEdit::NoWrap ? QTextOption::NoWrap
                                                                          : QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        while (layout.createLine().isValid())
            layout.lineAt(layout.lineCount() - 1).setLineWidth(width);
        layout.endLayout();
        count.Needed += std::max(1, layout.lineCount());
    }
    return count;
}

LineCount Lines(QTextEdit* rich)
{
    QAbstractTextDocumentLayout* layout = rich->document()->documentLayout();
    LineCount count;
    const int visibleBottom = rich->viewport()->height();
    for (QTextBlock block = rich->document()->begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            ++count.Needed;
            if (box.top() + line.y() + line.height() <= visibleBottom)
                ++count.Shown;
        }
    }
    return count;
}

// Prints the lines of every text box of the shown form; a text that needs more lines than its box shows
// must be within reach of a scroll bar.
void CheckTextBoxes(const TForm* form)
{
    QWidget* window = ShownWindow(form);
    ASSERT_NE(window, nullptr) << form->Caption().toStdString();
    for (QWidget* control : window->findChildren<QWidget*>()) {
        LineCount count;
        if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
            count = Lines(memo);
        else if (auto* rich = qobject_cast<QTextEdit*>(control))
            count = Lines(rich);
        else
            continue;
        std::cout << "\"" << qPrintable(form->Caption()) << "\" " << control->metaObject()->className() << ": shows "
                  << count.Shown << " lines, its text needs " << count.Needed
                  << (count.Needed > count.Shown ? " (scrolls)" : "") << "\n";
        const auto* box = static_cast<QAbstractScrollArea*>(control);
        if (count.Needed > count.Shown) {
            EXPECT_TRUE(box->verticalScrollBar()->isVisible() && box->verticalScrollBar()->maximum() > 0)
                << qPrintable(Describe(control)) << " hides lines without a scroll bar to reach them";
        }
    }
}

// The program's main window from its description, with its support windows built at the first idle and
// the installed-cards window listing three cards. One per process, as the application keeps its first
// window as the main window.
class TextFit : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Application->CreateForm(MainForm);
        MainForm->SetSup->OnGetCardString = TPCIEvent(MainForm, [](TObject*, int32_t index) {
            return QStringLiteral("QRT-72(S) at 0x%1").arg(0x300 + 0x10 * index, 0, 16);
        }, 1);
        MainForm->Show();
        ASSERT_TRUE(RunUntil([] { return MainForm->SetSup->Built() && MainForm->SetSup->HelpForm()->Visible(); }));
        MainForm->SetSup->TechForm()->Show();
        MainWindowFixture::Flush();
    }

    static std::vector<TForm*> SupportWindows()
    {
        const TSetupSupporter* sup = MainForm->SetSup;
        return {MainForm, sup->HelpForm(), sup->TechForm(), sup->PCIForm()};
    }

    static std::vector<TBoardHighlight*> PopupCircles()
    {
        return {MainForm->BaseHighlight, MainForm->IRQHighlight1, MainForm->IEnableHighlight0,
                MainForm->BufferHighlight};
    }

    // Shows the circle's popup as a pointer resting on the circle does.
    static TForm* ShownPopup(TBoardHighlight* circle)
    {
        circle->ShowPopup();
        MainWindowFixture::Flush();
        return circle->Popup();
    }
};

TEST_F(TextFit, MainAndSupportWindowsShowEveryTextWhole)
{
    ASSERT_NE(MainForm->SetSup->PCIForm(), nullptr);
    for (TForm* form : SupportWindows())
        EXPECT_EQ(FirstCut(form), "");
}

TEST_F(TextFit, EveryPopupShowsEveryTextWhole)
{
    for (TBoardHighlight* circle : PopupCircles()) {
        TForm* popup = ShownPopup(circle);
        ASSERT_NE(popup, nullptr) << circle->Name().toStdString();
        EXPECT_EQ(FirstCut(popup), "") << circle->Name().toStdString();
        circle->ClosePopup();
        MainWindowFixture::Flush();
    }
}

// The keyboard comes into a combo box or an edit by Tab and selects its whole text: the start stays in
// sight.
TEST_F(TextFit, TabIntoAnEditKeepsTheStartOfItsText)
{
    for (TBoardHighlight* circle : PopupCircles()) {
        QWidget* window = ShownWindow(ShownPopup(circle));
        ASSERT_NE(window, nullptr) << circle->Name().toStdString();
        QApplication::setActiveWindow(window);
        for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
            edit->setFocus(Qt::TabFocusReason);
            MainWindowFixture::Flush();
            ASSERT_TRUE(edit->hasFocus()) << qPrintable(Describe(edit));
            EXPECT_EQ(edit->selectedText(), edit->text()) << qPrintable(Describe(edit));
            EXPECT_EQ(FirstNativeCut(window), "") << circle->Name().toStdString();
        }
        circle->ClosePopup();
        MainWindowFixture::Flush();
    }
}

TEST_F(TextFit, TextBoxesShowTheirLinesOrScrollToThem)
{
    for (TForm* form : SupportWindows())
        CheckTextBoxes(form);
    for (TBoardHighlight* circle : PopupCircles()) {
        CheckTextBoxes(ShownPopup(circle));
        circle->ClosePopup();
        MainWindowFixture::Flush();
    }
}

} // namespace
