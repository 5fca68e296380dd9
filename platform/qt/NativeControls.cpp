#include "platform/qt/QtWindow.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextEdit>
#include <QTimer>

#include <utility>

namespace {
void Notify(QtWindow* window, intptr_t code)
{
    TMessage message{CN_COMMAND, code, 0, 0};
    window->Send(message);
}

// An edit whose text, when longer than its box, shows its start, as a person reads it: after the program
// sets the text, after a choice from a combo box's list, and when the keyboard comes in and selects the
// whole text (the selection then ends at the start, where the cursor stays in sight). Where the user
// places the cursor, it stays; a text that fits keeps the cursor at its end, as the toolkit puts it.
class StartShownLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    void ShowStart()
    {
        if (LongerThanBox())
            setCursorPosition(0);
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        const int length = static_cast<int>(text().size());
        if (LongerThanBox() && selectionStart() == 0 && selectionLength() == length)
            setSelection(length, -length);
    }

private:
    // Whether the text is wider than the room the edit draws it in: inside its frame and text margins,
    // less the two pixels it keeps clear at each side.
    bool LongerThanBox() const
    {
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        const QMargins margins = textMargins();
        const int room = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).width() - margins.left()
                         - margins.right() - 2 * 2;
        return fontMetrics().horizontalAdvance(text()) > room;
    }
};

class ButtonHandleImpl : public WidgetHandle<ButtonHandle, QPushButton> {
public:
    explicit ButtonHandleImpl(MessageSink& sink) : WidgetHandle(sink, new QPushButton)
    {
        Typed()->setAutoDefault(false);
        QObject::connect(Typed(), &QPushButton::clicked, Typed(), [this] { Notify(this, BN_CLICKED); });
    }
    void SetCaption(const QString& caption) override { Typed()->setText(caption); }
    void SetDefault(bool isDefault) override { Typed()->setDefault(isDefault); }
    void SetColors(const QColor&, const QColor& text) override
    {
        QPalette palette = Typed()->palette();
        SetEnabledColor(palette, QPalette::ButtonText, text);
        Typed()->setPalette(palette);
    }
};

// Every change of a text box's text that the program itself did not make is the user's: typed, pasted,
// or set by an assistive tool through the text's interface (voice control, a screen reader's editing).
class EditHandleImpl : public WidgetHandle<EditHandle, QLineEdit> {
public:
    explicit EditHandleImpl(MessageSink& sink) : WidgetHandle(sink, new StartShownLineEdit)
    {
        QObject::connect(Typed(), &QLineEdit::textChanged, Typed(), [this] {
            if (!FSetting)
                Notify(this, EN_CHANGE);
        });
    }
    void SetText(const QString& text) override
    {
        if (Typed()->text() == text)
            return;
        FSetting = true;
        Typed()->setText(text);
        FSetting = false;
        static_cast<StartShownLineEdit*>(Typed())->ShowStart();
    }
    QString Text() const override { return Typed()->text(); }
    void SetReadOnly(bool readOnly) override { Typed()->setReadOnly(readOnly); }

private:
    bool FSetting = false;
};

// The toolkit's own description of a combo box names it by its text on this system, which tells a
// person what is chosen but not what the choice sets. This one is named like any other widget (by the
// name its control gives) and tells the chosen text as its value; its children are the list and the text
// box, and its action opens or closes the list.
class ComboBoxWidget : public QComboBox {};

class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(ComboBoxWidget* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? Box()->currentText() : QAccessibleWidget::text(t);
    }
    int childCount() const override { return Box()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(Box()->view());
        if (index == 1 && Box()->isEditable())
            return QAccessible::queryAccessibleInterface(Box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = Box()->view()->isVisible();
        state.collapsed = !state.expanded;
        state.editable = Box()->isEditable();
        return state;
    }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (Box()->view()->isVisible())
            Box()->hidePopup();
        else
            Box()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* ComboBoxAccessibleFactory(const QString&, QObject* object)
{
    if (auto* box = dynamic_cast<ComboBoxWidget*>(object))
        return new ComboBoxAccessible(box);
    return nullptr;
}

// A combo box tells its control of every choice the program did not make itself, whichever way it came:
// an item picked from the list or the text typed, as for any box, and as well the text an assistive tool
// sets into the text box or the item it selects in the list (while the list is closed, a tool's
// selection is the choice; while it is open, the pick is, as for a person). A pick that changes the item
// also changes the text and is then activated; it is told once, as a new item. A text that changed
// without being typed is told once the current turn of work is done, unless the new item told it.
class ComboBoxHandleImpl : public WidgetHandle<ComboBoxHandle, QComboBox> {
public:
    explicit ComboBoxHandleImpl(MessageSink& sink) : WidgetHandle(sink, new ComboBoxWidget)
    {
        InstallAccessibleFactory<&ComboBoxAccessibleFactory>();
        // Typed text is the user's own: it is neither added to the list nor completed.
        Typed()->setInsertPolicy(QComboBox::NoInsert);
        QObject::connect(Typed(), &QComboBox::currentIndexChanged, Typed(), [this] {
            // A choice from the list replaces the text, and the edit would show its end.
            ShowTextStart();
            if (FSetting)
                return;
            FIndexToldBeforeActivation = true;
            FToldText = Typed()->currentText();
            // The activation, when a pick makes one, follows at once; a tool's selection has none.
            QTimer::singleShot(0, Typed(), [this] { FIndexToldBeforeActivation = false; });
            Notify(this, CBN_SELCHANGE);
        });
        QObject::connect(Typed(), &QComboBox::activated, Typed(), [this] {
            if (std::exchange(FIndexToldBeforeActivation, false))
                return;
            Notify(this, CBN_SELCHANGE);
        });
        SetEditable(true);
    }
    void SetEditable(bool editable) override
    {
        if (Typed()->isEditable() == editable && (!editable || Typed()->lineEdit()))
            return;
        if (editable) {
            Typed()->setLineEdit(new StartShownLineEdit);
            Typed()->setCompleter(nullptr);
            QObject::connect(Typed()->lineEdit(), &QLineEdit::textEdited, Typed(), [this](const QString& text) {
                FToldText = text;
                Notify(this, CBN_EDITCHANGE);
            });
            QObject::connect(Typed()->lineEdit(), &QLineEdit::textChanged, Typed(), [this] {
                if (FSetting)
                    return;
                QTimer::singleShot(0, Typed(), [this] {
                    if (!Typed()->lineEdit() || Typed()->lineEdit()->text() == FToldText)
                        return;
                    FToldText = Typed()->lineEdit()->text();
                    Notify(this, CBN_EDITCHANGE);
                });
            });
        } else {
            Typed()->setEditable(false);
        }
        ListenToToolSelection();
    }
    void SetItems(const QStringList& items) override
    {
        const Setting setting(*this);
        Typed()->clear();
        Typed()->addItems(items);
    }
    void SetItemIndex(int index) override
    {
        const Setting setting(*this);
        const QString before = Typed()->currentText();
        Typed()->setCurrentIndex(index);
        if (index < 0 && Typed()->isEditable())
            Typed()->setEditText(QString());
        // The user's cursor stays where the text stays the same (a choice matched to what is typed).
        if (Typed()->currentText() != before)
            ShowTextStart();
    }
    int ItemIndex() const override { return Typed()->currentIndex(); }
    void SetText(const QString& text) override
    {
        const Setting setting(*this);
        if (!Typed()->isEditable() || Typed()->currentText() == text)
            return;
        Typed()->setEditText(text);
        ShowTextStart();
    }
    QString Text() const override { return Typed()->currentText(); }
    // The text box takes the keyboard focus for the combo box, so a screen reader names it alike.
    void SetAccessibleName(const QString& name) override
    {
        WidgetHandle::SetAccessibleName(name);
        if (QLineEdit* line = Typed()->lineEdit(); line && line->accessibleName() != name)
            line->setAccessibleName(name);
    }

private:
    void ShowTextStart()
    {
        if (auto* edit = dynamic_cast<StartShownLineEdit*>(Typed()->lineEdit()))
            edit->ShowStart();
    }

    // The program's own change: no signal of it reaches the control.
    class Setting {
    public:
        explicit Setting(ComboBoxHandleImpl& box) : FBox(box), FBlocker(box.Typed()) { FBox.FSetting = true; }
        ~Setting()
        {
            FBox.FSetting = false;
            FBox.FToldText = FBox.Typed()->currentText();
        }
        Setting(const Setting&) = delete;
        Setting& operator=(const Setting&) = delete;

    private:
        ComboBoxHandleImpl& FBox;
        QSignalBlocker FBlocker;
    };

    void ListenToToolSelection()
    {
        QItemSelectionModel* selection = Typed()->view()->selectionModel();
        if (selection == FSelection)
            return;
        FSelection = selection;
        QObject::connect(selection, &QItemSelectionModel::selectionChanged, Typed(), [this] {
            if (FSetting || Typed()->view()->isVisible())
                return;
            const QModelIndexList rows = FSelection->selectedRows();
            if (rows.size() == 1)
                Typed()->setCurrentIndex(rows.front().row());
        });
    }

    bool FSetting = false;
    // The text the control last heard of, or set itself.
    QString FToldText;
    bool FIndexToldBeforeActivation = false;
    QPointer<QItemSelectionModel> FSelection;
};

class MemoHandleImpl : public WidgetHandle<MemoHandle, QPlainTextEdit> {
public:
    explicit MemoHandleImpl(MessageSink& sink) : WidgetHandle(sink, new QPlainTextEdit)
    {
        Typed()->setTabChangesFocus(true);
        QObject::connect(Typed(), &QPlainTextEdit::textChanged, Typed(), [this] {
            if (!FSetting)
                Notify(this, EN_CHANGE);
        });
    }
    void SetText(const QString& text) override
    {
        if (Typed()->toPlainText() == text)
            return;
        FSetting = true;
        Typed()->setPlainText(text);
        FSetting = false;
        KeepShapedLines();
    }
    QString Text() const override { return Typed()->toPlainText(); }
    void SetReadOnly(bool readOnly) override { Typed()->setReadOnly(readOnly); }
    void SetScrollBars(bool horizontal, bool vertical) override
    {
        Typed()->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        Typed()->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
    void SetWordWrap(bool wrap) override
    {
        Typed()->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    }

private:
    // The toolkit shapes a line's text again at every paint unless its layout keeps the shaped glyphs;
    // the memo's text stays until it is set anew, so each paragraph keeps them.
    void KeepShapedLines()
    {
        for (QTextBlock block = Typed()->document()->begin(); block.isValid(); block = block.next())
            block.layout()->setCacheEnabled(true);
    }

    bool FSetting = false;
};

// A rich-text box keeps Return to itself, so that Return in it doesn't press the window's default button.
class RichTextWidget : public QTextEdit {
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            return;
        }
        QTextEdit::keyPressEvent(event);
    }
};

class RichEditHandleImpl : public WidgetHandle<RichEditHandle, RichTextWidget> {
public:
    explicit RichEditHandleImpl(MessageSink& sink) : WidgetHandle(sink, new RichTextWidget)
    {
        Typed()->setTabChangesFocus(true);
        Typed()->setAcceptRichText(true);
    }
    void SetDocument(const QTextDocument& document) override
    {
        QTextDocument* previous = FDocument;
        FDocument = document.clone(Typed());
        Typed()->setDocument(FDocument);
        delete previous;
    }
    void SetReadOnly(bool readOnly) override { Typed()->setReadOnly(readOnly); }
    void SetScrollBars(bool horizontal, bool vertical) override
    {
        Typed()->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        Typed()->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
    QString PlainText() const override { return Typed()->toPlainText(); }

private:
    QTextDocument* FDocument = nullptr;
};

class StatusBarHandleImpl : public WidgetHandle<StatusBarHandle, QStatusBar> {
public:
    explicit StatusBarHandleImpl(MessageSink& sink) : WidgetHandle(sink, new QStatusBar) {}
    void SetPanels(const std::vector<StatusPanelData>& panels) override
    {
        for (QLabel* label : FLabels) {
            Typed()->removeWidget(label);
            delete label;
        }
        FLabels.clear();
        for (size_t i = 0; i < panels.size(); ++i) {
            auto* label = new QLabel(panels[i].Text);
            label->setFrameStyle(panels[i].Bevelled ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
            const bool last = i + 1 == panels.size();
            if (!last && panels[i].Width > 0)
                label->setFixedWidth(panels[i].Width);
            Typed()->addWidget(label, last ? 1 : 0);
            FLabels.push_back(label);
        }
    }
    void SetColors(const QColor& background, const QColor&) override
    {
        QPalette palette = Typed()->palette();
        SetEnabledColor(palette, QPalette::Window, background);
        Typed()->setPalette(palette);
    }

private:
    std::vector<QLabel*> FLabels;
};
} // namespace

std::unique_ptr<ButtonHandle> CreateButtonHandle(MessageSink& sink)
{
    return std::make_unique<ButtonHandleImpl>(sink);
}

std::unique_ptr<EditHandle> CreateEditHandle(MessageSink& sink)
{
    return std::make_unique<EditHandleImpl>(sink);
}

std::unique_ptr<ComboBoxHandle> CreateComboBoxHandle(MessageSink& sink)
{
    return std::make_unique<ComboBoxHandleImpl>(sink);
}

std::unique_ptr<MemoHandle> CreateMemoHandle(MessageSink& sink)
{
    return std::make_unique<MemoHandleImpl>(sink);
}

std::unique_ptr<RichEditHandle> CreateRichEditHandle(MessageSink& sink)
{
    return std::make_unique<RichEditHandleImpl>(sink);
}

std::unique_ptr<StatusBarHandle> CreateStatusBarHandle(MessageSink& sink)
{
    return std::make_unique<StatusBarHandleImpl>(sink);
}
