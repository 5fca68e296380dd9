/*
 * Implements a set of standard controls: a label drawn on its parent's canvas, and single-line
 * edit, combo box, memo and button controls that each wrap a native window handle. Each windowed
 * control keeps its state in its own fields. Setters that touch the handle push the new value only
 * when FHandle exists, and InitializeHandle copies every field across once a handle is made. Input
 * from the handle arrives in Dispatch as CN_COMMAND notifications, which update the fields and
 * then fire the change event. The label's Lines word-wrap serves both Paint and CanAutoSize, and
 * LabelBeside picks the sibling label that sits nearest a given box.
 */
#include "platform/StdCtrls.h"

#include <QFontMetrics>

#include <algorithm>

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner)
{
    SetBounds(0, 0, 65, 17);
    // Measuring text needs the font database, which is still being filled while the main window is read
    // from its description; a label read from there is measured once, when loading ends.
    StartAutoSized();
}

void TCustomLabel::SetAlignment(TAlignment alignment)
{
    if (alignment == FAlignment)
        return;
    FAlignment = alignment;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout layout)
{
    if (layout == FLayout)
        return;
    FLayout = layout;
    Invalidate();
}

void TCustomLabel::SetTransparent(bool transparent)
{
    if (transparent == FTransparent)
        return;
    FTransparent = transparent;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool wordWrap)
{
    if (wordWrap == FWordWrap)
        return;
    FWordWrap = wordWrap;
    // Wrapping changes how many lines the caption takes, so the size is recomputed before the
    // repaint.
    AdjustSize();
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool show)
{
    if (show == FShowAccelChar)
        return;
    FShowAccelChar = show;
    // Stripping accelerator markers changes the shown text and so its width.
    AdjustSize();
    Invalidate();
}

void TCustomLabel::Loaded()
{
    TGraphicControl::Loaded();
    // This is the deferred measuring the constructor arranges, done after the base class finishes
    // loading.
    AdjustSize();
}

QString TCustomLabel::DisplayText() const
{
    // With ShowAccelChar on, the caption passes through RemoveAccelChars; with it off, the caption
    // is shown as it stands.
    return FShowAccelChar ? RemoveAccelChars(Caption()) : Caption();
}

QString TCustomLabel::AccessibleName() const
{
    return DisplayText();
}

TAccessibleRole TCustomLabel::AccessibleRole() const
{
    return TAccessibleRole::StaticText;
}

namespace {
// How far, in pixels, a label may stand from what it names.
constexpr int LabelReach = 16;

// Distance between two spans on one axis, 0 when they touch or overlap. For example, [0,10] and
// [14,20] give max(0, 4, -20) = 4, while [0,10] and [5,20] give 0.
int GapBetween(int firstStart, int firstEnd, int secondStart, int secondEnd)
{
    return std::max({0, secondStart - firstEnd, firstStart - secondEnd});
}
} // namespace

const TCustomLabel* LabelBeside(const TControl& control, const TRect& box)
{
    const TWinControl* parent = control.Parent();
    if (!parent)
        return nullptr;
    const TCustomLabel* nearest = nullptr;
    long long nearestDistance = 0;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const auto* label = qobject_cast<const TCustomLabel*>(parent->Controls(i));
        // Skips non-labels, the control itself, hidden labels and labels with no shown text, so a
        // blank label never names anything.
        if (!label || label == &control || !label->Visible() || label->AccessibleName().isEmpty())
            continue;
        const TRect at = label->BoundsRect();
        // Both axes must be within reach, so a label 10 px to the left but 30 px below is
        // rejected.
        if (GapBetween(box.Left, box.Right, at.Left, at.Right) > LabelReach ||
            GapBetween(box.Top, box.Bottom, at.Top, at.Bottom) > LabelReach)
            continue;
        // Of the labels within reach, the one whose middle lies closest to the box's middle.
        const long long dx = (at.Left + at.Right) - (box.Left + box.Right);
        // Sums of the edges are twice each middle, so every distance is scaled by 4 and the
        // ordering is unchanged while staying in integers. For example, a label whose middle is 5
        // px right gives dx = 10 and distance 100. Using long long keeps the squares from
        // overflowing.
        const long long dy = (at.Top + at.Bottom) - (box.Top + box.Bottom);
        const long long distance = dx * dx + dy * dy;
        // The strict comparison means that on a tie, the label found first in Controls order wins.
        if (!nearest || distance < nearestDistance) {
            nearest = label;
            nearestDistance = distance;
        }
    }
    return nearest;
}

QStringList TCustomLabel::Lines(const TCanvas& canvas, int width) const
{
    const QStringList paragraphs = DisplayText().split(u'\n');
    // Without wrapping, each paragraph, split on '\n', is exactly one line.
    if (!FWordWrap)
        return paragraphs;
    QStringList lines;
    for (const QString& paragraph : paragraphs) {
        QString line;
        // Greedy wrapping: a word joins the current line unless that makes the line wider than
        // width. A word wider than width still gets a line of its own, because the test needs a
        // non-empty line. An empty paragraph yields one empty line.
        for (const QString& word : paragraph.split(u' ')) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (!line.isEmpty() && canvas.TextWidth(candidate) > width) {
                lines.append(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        lines.append(line);
    }
    return lines;
}

void TCustomLabel::Paint()
{
    TCanvas* canvas = Canvas();
    // An opaque label fills its client area with Color first. Switching to bsClear afterwards
    // draws the text without a background box of its own.
    if (!FTransparent) {
        canvas->Brush()->SetColor(Color());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->FillRect(ClientRect());
    }
    canvas->Brush()->SetStyle(bsClear);
    const QStringList lines = Lines(*canvas, Width());
    const int lineHeight = canvas->TextHeight(QStringLiteral("Hg"));
    const int textHeight = lineHeight * static_cast<int>(lines.size());
    int y = 0;
    // For example, with Height 40 and two lines of 13 px, textHeight is 26, so y = 7 for tlCenter
    // and 14 for tlBottom.
    if (FLayout == tlCenter)
        y = (Height() - textHeight) / 2;
    else if (FLayout == tlBottom)
        y = Height() - textHeight;
    for (const QString& line : lines) {
        const int width = canvas->TextWidth(line);
        int x = 0;
        // Alignment is worked out per line from that line's own width, so wrapped lines are
        // aligned one by one.
        if (FAlignment == taCenter)
            x = (Width() - width) / 2;
        else if (FAlignment == taRightJustify)
            x = Width() - width;
        canvas->TextOut(x, y, line);
        y += lineHeight;
    }
}

bool TCustomLabel::CanAutoSize(int& newWidth, int& newHeight)
{
    // A separate canvas with the label's font lets measuring work without painting. The incoming
    // newWidth is the wrap width.
    TCanvas measure;
    measure.SetFont(Font());
    const QStringList lines = Lines(measure, newWidth);
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, measure.TextWidth(line));
    // Unwrapped labels take the widest line's width. Wrapped labels keep their width and only grow
    // or shrink in height, for example 3 lines of 13 px giving 39.
    if (!FWordWrap)
        newWidth = width;
    newHeight = measure.TextHeight(QStringLiteral("Hg")) * static_cast<int>(lines.size());
    return true;
}

// ---------------------------------------------------------------------------------------------------------

TEdit::TEdit(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    SetColor(clWindow);
    SetControlStyle(ControlStyle() & ~csSetCaption);
}

std::unique_ptr<WindowHandle> TEdit::CreateHandleObject()
{
    return CreateEditHandle(*this);
}

void TEdit::InitializeHandle()
{
    TWinControl::InitializeHandle();
    // Text and ReadOnly may have been set before the handle existed, so the new handle is brought
    // up to date here.
    Edit()->SetText(Text());
    Edit()->SetReadOnly(FReadOnly);
}

void TEdit::SetReadOnly(bool readOnly)
{
    FReadOnly = readOnly;
    if (FHandle)
        Edit()->SetReadOnly(readOnly);
}

void TEdit::TextChanged()
{
    // Skips writing back text the handle already shows, as when the change came from typing
    // through Dispatch. Change is not fired while loading.
    if (FHandle && Edit()->Text() != Text())
        Edit()->SetText(Text());
    if (!IsLoading())
        Change();
}

void TEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

QString TEdit::AccessibleName() const
{
    return WindowCaptionOf(*this);
}

void TEdit::Dispatch(TMessage& message)
{
    if (message.Msg == CN_COMMAND && message.WParam == EN_CHANGE) {
        // Typed text goes through SetText, so typed and set text take the same path to the field.
        SetText(Edit()->Text());
        return;
    }
    TWinControl::Dispatch(message);
}

// ---------------------------------------------------------------------------------------------------------

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner), FItems(std::make_unique<TStrings>())
{
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetColor(clWindow);
    SetControlStyle(ControlStyle() & ~csSetCaption);
    // The destructor unbinds this handler so the item list holds no handler into a combo box
    // already being destroyed.
    FItems->OnChange = TNotifyEvent(this, &TComboBox::ItemsChanged);
}

TComboBox::~TComboBox()
{
    FItems->OnChange = TNotifyEvent();
}

std::unique_ptr<WindowHandle> TComboBox::CreateHandleObject()
{
    return CreateComboBoxHandle(*this);
}

void TComboBox::InitializeHandle()
{
    TWinControl::InitializeHandle();
    // Only csDropDownList lacks an editable text box.
    Combo()->SetEditable(FStyle != csDropDownList);
    Combo()->SetItems(FItems->ToStringList());
    Combo()->SetItemIndex(FItemIndex);
    // A selected item supplies the text itself; free text is restored only when nothing is
    // selected.
    if (FItemIndex < 0)
        Combo()->SetText(FText);
}

void TComboBox::ItemsChanged(TObject*)
{
    // Shrinking the list past the selection drops it. For example, index 4 with the list cut to 3
    // items becomes -1. No Change fires for this.
    if (FItemIndex >= FItems->Count())
        FItemIndex = -1;
    if (FHandle) {
        Combo()->SetItems(FItems->ToStringList());
        Combo()->SetItemIndex(FItemIndex);
    }
}

void TComboBox::SetItemIndex(int index)
{
    // Any out-of-range index, including values below -1, becomes -1, and the text follows the item
    // or is emptied. Change is not fired.
    if (index < -1 || index >= FItems->Count())
        index = -1;
    FItemIndex = index;
    FText = index >= 0 ? FItems->Strings(index) : QString();
    if (FHandle)
        Combo()->SetItemIndex(index);
}

void TComboBox::SetText(const QString& text)
{
    FText = text;
    FItemIndex = FItems->IndexOf(text);
    if (FHandle) {
        // Selecting first and then setting the text lets the given text stand last.
        Combo()->SetItemIndex(FItemIndex);
        Combo()->SetText(text);
    }
}

void TComboBox::SetStyle(TComboBoxStyle style)
{
    FStyle = style;
    if (FHandle)
        Combo()->SetEditable(style != csDropDownList);
}

void TComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

QString TComboBox::AccessibleName() const
{
    return WindowCaptionOf(*this);
}

void TComboBox::Dispatch(TMessage& message)
{
    // Both picking and typing fire Change; every other message goes to the base class.
    if (message.Msg == CN_COMMAND && (message.WParam == CBN_SELCHANGE || message.WParam == CBN_EDITCHANGE)) {
        if (message.WParam == CBN_SELCHANGE) {
            FItemIndex = Combo()->ItemIndex();
            FText = FItemIndex >= 0 ? FItems->Strings(FItemIndex) : QString();
        } else {
            // Typed text selects the item it names exactly, and no item otherwise.
            FText = Combo()->Text();
            FItemIndex = FItems->IndexOf(FText);
        }
        Change();
        return;
    }
    TWinControl::Dispatch(message);
}

// ---------------------------------------------------------------------------------------------------------

TMemo::TMemo(TComponent* owner) : TWinControl(owner), FLines(std::make_unique<TStrings>())
{
    SetBounds(0, 0, 185, 89);
    SetTabStop(true);
    SetColor(clWindow);
    SetControlStyle(ControlStyle() & ~csSetCaption);
    FLines->OnChange = TNotifyEvent(this, &TMemo::LinesChanged);
}

TMemo::~TMemo()
{
    FLines->OnChange = TNotifyEvent();
}

QString TMemo::Text() const
{
    return FLines->ToStringList().join(QStringLiteral("\r\n"));
}

std::unique_ptr<WindowHandle> TMemo::CreateHandleObject()
{
    return CreateMemoHandle(*this);
}

void TMemo::InitializeHandle()
{
    TWinControl::InitializeHandle();
    Memo()->SetReadOnly(FReadOnly);
    Memo()->SetWordWrap(FWordWrap);
    // The horizontal bar is shown for ssHorizontal or ssBoth, the vertical bar for ssVertical or
    // ssBoth.
    Memo()->SetScrollBars(FScrollBars == ssHorizontal || FScrollBars == ssBoth,
                          FScrollBars == ssVertical || FScrollBars == ssBoth);
    // The handle gets the lines joined with '\n', unlike Text(), which joins them with CR LF.
    Memo()->SetText(FLines->ToStringList().join(u'\n'));
}

void TMemo::SetReadOnly(bool readOnly)
{
    FReadOnly = readOnly;
    if (FHandle)
        Memo()->SetReadOnly(readOnly);
}

void TMemo::SetScrollBars(TScrollStyle scrollBars)
{
    FScrollBars = scrollBars;
    if (FHandle)
        Memo()->SetScrollBars(scrollBars == ssHorizontal || scrollBars == ssBoth,
                              scrollBars == ssVertical || scrollBars == ssBoth);
}

void TMemo::SetWordWrap(bool wordWrap)
{
    FWordWrap = wordWrap;
    if (FHandle)
        Memo()->SetWordWrap(wordWrap);
}

void TMemo::LinesChanged(TObject*)
{
    // While typed text is being copied in, it is not written back into the handle that just
    // produced it.
    if (FHandle && !FTakingTyped)
        Memo()->SetText(FLines->ToStringList().join(u'\n'));
    if (!IsLoading() && OnChange)
        OnChange(this);
}

QString TMemo::AccessibleName() const
{
    return WindowCaptionOf(*this);
}

void TMemo::Dispatch(TMessage& message)
{
    if (message.Msg == CN_COMMAND && message.WParam == EN_CHANGE) {
        // The flag brackets the copy so any LinesChanged it triggers knows the text came from the
        // handle.
        FTakingTyped = true;
        FLines->SetText(Memo()->Text());
        FTakingTyped = false;
        return;
    }
    TWinControl::Dispatch(message);
}

// ---------------------------------------------------------------------------------------------------------

TButton::TButton(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
    SetColor(clBtnFace);
}

std::unique_ptr<WindowHandle> TButton::CreateHandleObject()
{
    return CreateButtonHandle(*this);
}

void TButton::InitializeHandle()
{
    TWinControl::InitializeHandle();
    Button()->SetCaption(Caption());
    Button()->SetDefault(FDefault);
}

void TButton::SetDefault(bool isDefault)
{
    FDefault = isDefault;
    if (FHandle)
        Button()->SetDefault(isDefault);
}

void TButton::TextChanged()
{
    if (FHandle)
        Button()->SetCaption(Caption());
}

void TButton::Dispatch(TMessage& message)
{
    // A click notification becomes Click(); any other message goes to the base class.
    if (message.Msg == CN_COMMAND && message.WParam == BN_CLICKED) {
        Click();
        return;
    }
    TWinControl::Dispatch(message);
}

// Only TLabel is registered, not TCustomLabel, which declares no Q_PROPERTY.
REGISTER_COMPONENT_CLASS(TLabel);
REGISTER_COMPONENT_CLASS(TEdit);
REGISTER_COMPONENT_CLASS(TComboBox);
REGISTER_COMPONENT_CLASS(TMemo);
REGISTER_COMPONENT_CLASS(TButton);
