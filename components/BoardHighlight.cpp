/*
 * Implements the highlight circles drawn over the board photograph, plus free helpers that give
 * each circle type its style, blend a ring into a bitmap and derive a caption and an identifier
 * stem from a title. At its first paint outside the designer, a circle renders three bitmaps from
 * the background under it and picks one by hover and active state; on a board image it also takes
 * the board's menu and registers its entry. Circles with equal title and type on the same board
 * image are found by walking the parent's children. Enter, leave, pin, close and activation spread
 * to those linked circles, and WParam 1 marks a forwarded message so that it is not forwarded
 * again.
 */
#include "components/BoardHighlight.h"

#include "components/BoardImage.h"
#include "components/PopupForm.h"

#include "platform/Dialogs.h"

#include <cmath>

namespace {
// These are ASCII-only tests, so the stem built from them keeps only characters that may appear in
// an identifier.
bool IsAsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

uint8_t RoundToByte(float value)
{
    // std::nearbyint uses the current rounding mode, by default to nearest with halves to even, so
    // 2.5 gives 2 and 3.5 gives 4; the clamp then maps -0.3 to 0 and 255.4 to 255.
    const float rounded = std::nearbyint(value);
    return static_cast<uint8_t>(std::clamp(rounded, 0.0f, 255.0f));
}

// The class name must match exactly, so a subclass does not count; null gives false.
bool IsExactly(const QObject* object, const char* className)
{
    return object && qstrcmp(object->metaObject()->className(), className) == 0;
}
} // namespace

// Only the plain strength differs between the options and calibration styles, 0.25 against 0.5;
// every type other than those two gets the default style.
THighlightStyle HighlightStyleOf(THighlightType type)
{
    switch (type) {
    case htOptions: return THighlightStyle{0xFF0000, 0.25f, 0.5f, 1.0f};
    case htCalibration: return THighlightStyle{0x0000FF, 0.5f, 0.75f, 1.0f};
    default: return THighlightStyle{0x00FFFF, 0.5f, 0.75f, 1.0f};
    }
}

void BlendRing(TBitmap& bitmap, TColor ringColor, float strength, bool whiteCore)
{
    // a and b are the last column and row indices, so kx maps columns 0..a onto x from -1 to 1; at
    // width 65, a is 64, kx is 0.03125, and column 32 gives x = 0.
    const int a = bitmap.Width() - 1;
    const int b = bitmap.Height() - 1;
    // A circle one pixel wide or high has no inside to blend.
    if (a <= 0 || b <= 0)
        return;
    const float kx = 2.0f / static_cast<float>(a);
    const float ky = 2.0f / static_cast<float>(b);
    const TColor rgb = ColorToRGB(ringColor);
    // The ring colour is read with red in the low byte, while pixels are read with blue in the low
    // byte below, so each channel is paired with its counterpart.
    const float ringRed = static_cast<float>(rgb & 0xFF);
    const float ringGreen = static_cast<float>((rgb >> 8) & 0xFF);
    const float ringBlue = static_cast<float>((rgb >> 16) & 0xFF);
    for (int r = 0; r <= b; ++r) {
        uint32_t* row = bitmap.ScanLine(r);
        const float y = static_cast<float>(r) * ky - 1.0f;
        for (int c = 0; c <= a; ++c) {
            const float x = static_cast<float>(c) * kx - 1.0f;
            // q is the squared distance from the centre in units of the radii; q >= 1 lies outside
            // the ellipse, and those pixels are left as they are.
            const float q = x * x + y * y;
            if (q >= 1.0f)
                continue;
            uint32_t base = row[c];
            float w = 0.16f;
            // 0.5929 is 0.77 squared. Inside that radius the tint is a flat 0.16. From 0.77 to 1,
            // w = 1 - 8|r - 0.875| gives 0.16 at r = 0.77, 1 at 0.875 and 0 at the edge, so the
            // two parts meet without a step.
            if (q >= 0.5929f) {
                w = 1.0f - 8.0f * std::fabs(std::sqrt(q) - 0.875f);
                // Doubling pushes w above 1 only where |r - 0.875| < 0.0625. There the base turns
                // white and the weight 2 - w drops to 0 at r = 0.875, so the peak pixel is pure
                // white.
                if (whiteCore) {
                    w = 2.0f * w;
                    if (w > 1.0f) {
                        base = 0x00FFFFFF;
                        w = 2.0f - w;
                    }
                }
            }
            // With the plain options strength of 0.25, the inner tint becomes 0.04.
            w = w * strength;
            const float m = 1.0f - w;
            const float baseBlue = static_cast<float>(base & 0xFF);
            const float baseGreen = static_cast<float>((base >> 8) & 0xFF);
            const float baseRed = static_cast<float>((base >> 16) & 0xFF);
            const float blueMix = baseBlue * m;
            const float greenMix = baseGreen * m;
            const float redMix = baseRed * m;
            const float blueRing = ringBlue * w;
            const float greenRing = ringGreen * w;
            const float redRing = ringRed * w;
            const uint32_t blue = RoundToByte(blueMix + blueRing);
            const uint32_t green = RoundToByte(greenMix + greenRing);
            const uint32_t red = RoundToByte(redMix + redRing);
            // The top byte of the base pixel is carried over unchanged.
            row[c] = (base & 0xFF000000u) | (red << 16) | (green << 8) | blue;
        }
    }
}

QString PopupCaptionOf(const QString& title)
{
    QString caption = title;
    caption.remove(u'&');
    return caption;
}

QString EntryNameStemOf(const QString& title)
{
    // An empty title, or one that is already an identifier, is returned as it is.
    if (title.isEmpty() || IsValidIdent(title))
        return title;
    QString stem = title;
    // Leading characters are dropped until an underscore or ASCII letter starts the stem. Later
    // characters that cannot appear in an identifier are removed, and i advances only past a kept
    // one: "2nd Port" gives "ndPort", and "1 2" gives an empty stem.
    while (!stem.isEmpty() && stem[0] != u'_' && !IsAsciiLetter(stem[0]))
        stem.remove(0, 1);
    for (qsizetype i = 1; i < stem.size();) {
        const QChar c = stem[i];
        if (IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'_')
            ++i;
        else
            stem.remove(i, 1);
    }
    return stem;
}

// ---------------------------------------------------------------------------------------------------------

TBoardHighlight::TBoardHighlight(TComponent* owner)
    : TGraphicControl(owner), FPlainLook(std::make_unique<TBitmap>()), FBrightLook(std::make_unique<TBitmap>()),
      FLitLook(std::make_unique<TBitmap>())
{
    // New circles are 65 by 65 pixels.
    SetBounds(Left(), Top(), 65, 65);
    FHovered = false;
    FPrepared = false;
    FPinned = false;
    FPopup = nullptr;
    FMenu = nullptr;
    FCreatePopup = true;
    // FHighlightType starts at htOptions so that SetHighlightType(htSettings) gets past its
    // equality check and loads the settings style; starting at htSettings would leave FStyle at
    // its struct defaults.
    FHighlightType = htOptions;
    SetHighlightType(htSettings);
}

TBoardHighlight::~TBoardHighlight()
{
    // The circle is marked as going away before its registered menu entry is handed on or deleted.
    Destroying();
    HandOverMenuEntry();
}

bool TBoardHighlight::OnBoardImage() const
{
    return IsExactly(Parent(), "TBoardImage");
}

bool TBoardHighlight::IsLinkedTo(const TBoardHighlight* other) const
{
    // The raw title, ampersands included, must be equal; every circle is linked to itself.
    return other->FTitle == FTitle && other->FHighlightType == FHighlightType;
}

std::vector<TBoardHighlight*> TBoardHighlight::CirclesOnBoard() const
{
    std::vector<TBoardHighlight*> circles;
    if (!OnBoardImage())
        return circles;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        TControl* control = Parent()->Controls(i);
        if (IsExactly(control, "TBoardHighlight"))
            circles.push_back(static_cast<TBoardHighlight*>(control));
    }
    return circles;
}

std::vector<TBoardHighlight*> TBoardHighlight::LinkedCircles() const
{
    std::vector<TBoardHighlight*> linked;
    for (TBoardHighlight* circle : CirclesOnBoard())
        if (IsLinkedTo(circle))
            linked.push_back(circle);
    return linked;
}

void TBoardHighlight::SetHighlightType(THighlightType type)
{
    // Setting the same type again changes nothing and causes no repaint.
    if (type == FHighlightType)
        return;
    FHighlightType = type;
    FStyle = HighlightStyleOf(type);
    Invalidate();
}

void TBoardHighlight::SetTitle(const QString& title)
{
    if (title == FTitle)
        return;
    FTitle = title;
    // The caption and stem are recomputed only here; an entry registered earlier keeps the old
    // title.
    FPopupCaption = PopupCaptionOf(title);
    FEntryNameStem = EntryNameStemOf(title);
}

void TBoardHighlight::SetRadioPanel(TRadioPanel* panel)
{
    if (panel == FRadioPanel)
        return;
    // Clearing the panel is always accepted, with no checks.
    if (!panel) {
        FRadioPanel = nullptr;
        return;
    }
    // A panel that a non-linked sibling already holds is refused and FRadioPanel stays unchanged;
    // the error is shown only in the designer, and at run time the refusal is silent. Linked
    // circles may share a panel.
    if (Parent()) {
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            TControl* control = Parent()->Controls(i);
            if (control == this || !IsExactly(control, "TBoardHighlight"))
                continue;
            auto* other = static_cast<TBoardHighlight*>(control);
            if (other->FRadioPanel != panel || IsLinkedTo(other))
                continue;
            if (Parent()->IsDesigning())
                MessageDlg(panel->Name() + QStringLiteral(" has already been assigned to ") + other->Name()
                               + QStringLiteral("."),
                           mtError, mbOK);
            return;
        }
    }
    FRadioPanel = panel;
    // Synchronising is offered only in the designer and not while the form loads, when every
    // circle would prompt.
    if (!IsDesigning() || IsLoading() || !Parent())
        return;
    for (TBoardHighlight* other : LinkedCircles()) {
        if (other == this || other->FRadioPanel == panel)
            continue;
        const QString question = Name() + QStringLiteral("'s RadioPanel property changed. Synchronize linked component ")
                                 + other->Name() + QStringLiteral("?");
        // Each linked circle that holds a different panel is asked about separately and changes
        // only on Yes.
        if (MessageDlg(question, mtConfirmation, mbYes | mbNo) == IDYES)
            other->FRadioPanel = panel;
    }
}

void TBoardHighlight::RenderLooks()
{
    const TRect box = Rect(0, 0, Width(), Height());
    // Only the bright look gets the white core line; plain and lit differ in strength alone.
    const struct {
        TBitmap* Look;
        float Strength;
        bool WhiteCore;
    } looks[] = {{FPlainLook.get(), FStyle.PlainStrength, false},
                 {FBrightLook.get(), FStyle.BrightStrength, true},
                 {FLitLook.get(), FStyle.LitStrength, false}};
    for (const auto& look : looks) {
        look.Look->SetSize(Width(), Height());
        // What the parent has drawn here so far: the photograph and the circles painted before this one.
        look.Look->Canvas()->CopyRect(box, Canvas(), box);
        BlendRing(*look.Look, FStyle.RingColor, look.Strength, look.WhiteCore);
    }
}

const TBitmap& TBoardHighlight::CurrentLook() const
{
    // Active and hovered gives bright, either one alone gives lit, and neither gives plain.
    if (FActive && FHovered)
        return *FBrightLook;
    if (FActive || FHovered)
        return *FLitLook;
    return *FPlainLook;
}

void TBoardHighlight::Paint()
{
    // In the designer the looks are rendered again on every paint. At run time they are rendered
    // once, from the background present at the first paint, and kept afterwards.
    if (IsDesigning()) {
        RenderLooks();
    } else if (!FPrepared) {
        RenderLooks();
        if (OnBoardImage()) {
            // The parent's exact class was checked by OnBoardImage just above.
            FMenu = static_cast<TBoardImage*>(Parent())->Menu();
            RegisterMenuEntry();
        } else {
            FMenu = nullptr;
        }
        FPrepared = true;
    }
    Canvas()->Draw(0, 0, &CurrentLook());
}

void TBoardHighlight::MouseEnterHandling(const TMessage& message)
{
    // A repeated enter is ignored. Because LinkedCircles includes this circle, this check also
    // turns the enter forwarded back to itself into a no-op.
    if (FHovered)
        return;
    FHovered = true;
    Invalidate();
    if (FCreatePopup)
        ShowPopup();
    // A forwarded enter stops here and is not passed on again.
    if (message.WParam == 1)
        return;
    for (TBoardHighlight* circle : LinkedCircles())
        circle->Perform(CM_MOUSEENTER, 1, 0);
}

void TBoardHighlight::MouseLeaveHandling(const TMessage& message)
{
    if (!FHovered)
        return;
    // The pointer position and the popup bounds are both in screen coordinates. Leaving onto the
    // popup pins it and makes it close when the pointer leaves it; leaving elsewhere closes it.
    // FHovered stays set in both cases and is cleared only by PopupClosed.
    if (FPopup && !FPinned) {
        const TPoint pointer = Mouse->CursorPos();
        const bool insidePopup = pointer.X >= FPopup->Left() && pointer.X < FPopup->Left() + FPopup->Width()
                                 && pointer.Y >= FPopup->Top() && pointer.Y < FPopup->Top() + FPopup->Height();
        if (insidePopup) {
            FPopup->SetCloseOnLeave(true);
            Pin();
        } else {
            ClosePopup();
        }
    }
    if (message.WParam == 1)
        return;
    for (TBoardHighlight* circle : LinkedCircles())
        circle->Perform(CM_MOUSELEAVE, 1, 0);
}

void TBoardHighlight::Click()
{
    TGraphicControl::Click();
    // The pointer is over the circle. If the popup closed while it stayed there (Done from the keyboard),
    // no new enter came: the click brings the popup back first, so that it never pins and checks the
    // entry of a popup that is not shown. This is deliberate: pinning the hidden window instead would
    // leave a checked menu entry for a popup nobody sees.
    if (!FHovered)
        Perform(CM_MOUSEENTER, 0, 0);
    Pin();
}

QString TBoardHighlight::AccessibleName() const
{
    return FPopupCaption;
}

TAccessibleRole TBoardHighlight::AccessibleRole() const
{
    return TAccessibleRole::Button;
}

TAccessibleState TBoardHighlight::AccessibleState() const
{
    TAccessibleState state = TGraphicControl::AccessibleState();
    // The hovered flag stays set for as long as the popup (perhaps a linked circle's) is open.
    if (FCreatePopup)
        state |= asHasPopup | (FHovered ? asExpanded : 0u);
    return state;
}

TAccessibleAction TBoardHighlight::AccessibleAction() const
{
    return FCreatePopup ? TAccessibleAction::Press : TAccessibleAction::None;
}

void TBoardHighlight::DoAccessibleAction()
{
    // The sender is the circle and not a menu item, so this always opens and pins the popup and
    // never toggles it closed.
    if (FCreatePopup)
        EntryClick(this);
}

void TBoardHighlight::Pin()
{
    // LinkedCircles includes this circle, so its own popup is pinned again and also receives the
    // focus.
    if (FPopup) {
        FPinned = true;
        CheckMenuEntry(true);
    }
    for (TBoardHighlight* circle : LinkedCircles()) {
        if (!circle->FPopup)
            continue;
        circle->FPinned = true;
        circle->CheckMenuEntry(true);
        circle->FPopup->SetFocus();
    }
}

void TBoardHighlight::PopupClosed(TObject*, TCloseAction&)
{
    // The popup's close unchecks the entry, drops close-on-leave and clears hover on every linked
    // circle, returning each to the plain or lit look.
    CheckMenuEntry(false);
    if (FPopup)
        FPopup->SetCloseOnLeave(false);
    FHovered = false;
    Invalidate();
    for (TBoardHighlight* circle : LinkedCircles()) {
        circle->FHovered = false;
        circle->Invalidate();
    }
}

void TBoardHighlight::SetActiveLook(bool active)
{
    FActive = active;
    BringToFront();
    Invalidate();
    if (!OnBoardImage())
        return;
    // Bringing a circle to the front moves it to the end of the list: the walk stays at its index and
    // ends one place earlier, so that every linked circle is handled once.
    TWinControl* board = Parent();
    int count = board->ControlCount();
    for (int i = 0; i < count;) {
        TControl* control = board->Controls(i);
        auto* circle = IsExactly(control, "TBoardHighlight") ? static_cast<TBoardHighlight*>(control) : nullptr;
        // This circle is skipped here because it was handled above and now sits at the end of the
        // list.
        if (circle && circle != this && IsLinkedTo(circle)) {
            circle->FActive = active;
            circle->BringToFront();
            circle->Invalidate();
            --count;
        } else {
            ++i;
        }
    }
}

void TBoardHighlight::ShowPopup()
{
    if (FPopup) {
        // Reopening a hidden popup clears the old pin, so a pin does not carry over from an
        // earlier opening; a visible popup keeps it.
        if (!FPopup->Visible())
            FPinned = false;
        FPopup->Show();
        return;
    }
    // A linked circle that built the popup already: its window carries this caption and tag.
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TForm* form = Screen->Forms(i);
        // The type is compared as its integer value against the form's Tag.
        if (form->Caption() == FPopupCaption && form->Tag() == static_cast<int>(FHighlightType))
            return;
    }
    TPopupForm::Build(this);
}

void TBoardHighlight::ClosePopup()
{
    if (FPopup)
        FPopup->Close();
}

void TBoardHighlight::DoneClick(TObject*)
{
    ClosePopup();
}

void TBoardHighlight::Dispatch(TMessage& message)
{
    // Mouse enter and leave are handled here and never reach TGraphicControl::Dispatch.
    switch (message.Msg) {
    case CM_MOUSEENTER:
        MouseEnterHandling(message);
        return;
    case CM_MOUSELEAVE:
        MouseLeaveHandling(message);
        return;
    default:
        TGraphicControl::Dispatch(message);
    }
}

REGISTER_COMPONENT_CLASS(TBoardHighlight);
