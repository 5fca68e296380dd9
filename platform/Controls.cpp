/*
 * Builds the control tree that forms are made of. TControl keeps bounds, parent, colour, font and
 * mouse state, and reports changes through virtual hooks such as BoundsChanged and FontChanged.
 * TGraphicControl has no window and is painted by its parent onto the parent's surface.
 * TWinControl creates its native handle lazily through HandleNeeded, parents before children, and
 * mirrors its state onto it. It keeps the child list that sets z-order, hit testing, alignment and
 * tab order, and routes and paints for its windowless children. Layout runs from SetBounds to the
 * parent's AlignControls, which moves children through SetBoundsByLayout so the move does not
 * trigger another layout.
 */
#include "platform/Controls.h"

#include "platform/Forms.h"

#include <QPainter>
#include <QPointer>
#include <QRegion>

#include <algorithm>
#include <limits>

namespace {
// Rounds to nearest with halves away from zero, using a 64-bit product so the multiply cannot
// overflow int: 7 * 3 / 2 gives (21 + 1) / 2 = 11, and -7 * 3 / 2 gives -11. A zero denominator
// returns number unchanged.
int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return number;
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// TRect keeps edges while QRect keeps a width and height; this converts one to the other.
QRect ToQRect(const TRect& box) { return QRect(box.Left, box.Top, box.Width(), box.Height()); }
} // namespace

void TSizeConstraints::SetValue(int& field, int value)
{
    // Negative limits become 0, which Apply reads as no limit for a maximum; an unchanged value
    // fires no OnChange.
    value = std::max(0, value);
    if (field == value)
        return;
    field = value;
    if (OnChange)
        OnChange(this);
}

void TSizeConstraints::Assign(const TPersistent* source)
{
    auto* constraints = qobject_cast<const TSizeConstraints*>(source);
    if (!constraints) {
        TPersistent::Assign(source);
        return;
    }
    // All four values are copied before a single OnChange, which fires even if nothing differed.
    FMaxHeight = constraints->FMaxHeight;
    FMaxWidth = constraints->FMaxWidth;
    FMinHeight = constraints->FMinHeight;
    FMinWidth = constraints->FMinWidth;
    if (OnChange)
        OnChange(this);
}

void TSizeConstraints::Apply(int& width, int& height) const
{
    if (FMaxWidth > 0)
        width = std::min(width, FMaxWidth);
    if (FMaxHeight > 0)
        height = std::min(height, FMaxHeight);
    // Minimums are applied after maximums, so a minimum wins a conflict: max width 100 with min
    // width 150 gives 150.
    width = std::max(width, FMinWidth);
    height = std::max(height, FMinHeight);
}

// ---------------------------------------------------------------------------------------------------------

TControl::TControl(TComponent* owner)
    : TComponent(owner), FConstraints(std::make_unique<TSizeConstraints>()), FFont(std::make_unique<TFont>())
{
    // Every font change reaches FontChangedEvent, which decides whether ParentFont stays on.
    FFont->OnChange = TNotifyEvent(this, &TControl::FontChangedEvent);
    FConstraints->OnChange = TNotifyEvent(this, &TControl::ConstraintsChanged);
}

TControl::~TControl()
{
    // The application is told before the control leaves its parent, while the parent link still
    // exists.
    Destroying();
    if (Application)
        Application->ControlDestroying(this);
    if (FParent)
        FParent->RemoveControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    // The size checks run only when the size changes: OnCanResize may veto and restore the old
    // size, then constraints clamp it. OnConstrainedResize edits local copies, so it can change
    // the limits for this call only. Min width 20 turns a request of 10 into 20.
    if (width != FWidth || height != FHeight) {
        bool resize = true;
        if (OnCanResize)
            OnCanResize(this, width, height, resize);
        if (!resize) {
            width = FWidth;
            height = FHeight;
        }
        int minWidth = FConstraints->MinWidth(), minHeight = FConstraints->MinHeight();
        int maxWidth = FConstraints->MaxWidth(), maxHeight = FConstraints->MaxHeight();
        if (OnConstrainedResize)
            OnConstrainedResize(this, minWidth, minHeight, maxWidth, maxHeight);
        if (maxWidth > 0)
            width = std::min(width, maxWidth);
        if (maxHeight > 0)
            height = std::min(height, maxHeight);
        width = std::max(width, minWidth);
        height = std::max(height, minHeight);
    }
    // Auto-size applies even when only the position changed, and not while loading.
    if (FAutoSize && !IsLoading())
        ApplyAutoSize(width, height);
    // With nothing different, no invalidation, event or layout happens.
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    const TRect old = BoundsRect();
    const bool sizeChanged = width != FWidth || height != FHeight;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    // The old area is invalidated in the parent; BoundsChanged then covers the new one.
    if (FParent && old != BoundsRect())
        FParent->InvalidateBox(old);
    BoundsChanged();
    // Only moves not made by layout become the new anchor reference, so the parent's layout keeps
    // measuring from the position the control was given.
    if (!FLayoutMove)
        UpdateAnchorRules();
    if (sizeChanged)
        Resize();
    // An aligned control that moves itself re-runs its parent's layout, which may put it back in
    // its aligned place.
    if (FParent && FAlign != alNone && !FLayoutMove)
        FParent->AlignControls();
}

void TControl::SetBoundsByLayout(int left, int top, int width, int height)
{
    // The previous flag is restored rather than cleared, so nested layout moves stay marked.
    const bool wasLayoutMove = FLayoutMove;
    FLayoutMove = true;
    SetBounds(left, top, width, height);
    FLayoutMove = wasLayoutMove;
}

// Sets the fields directly: no constraints, events, invalidation or layout.
void TControl::SetBoundsFields(int left, int top, int width, int height)
{
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
}

void TControl::SetClientSize(int width, int height)
{
    SetBounds(FLeft, FTop, width, height);
}

TPoint TControl::ClientOrigin() const
{
    // A control with no parent uses its own Left and Top; a form at (100, 50) holding a panel at
    // (10, 20) gives the panel an origin of (110, 70), so ClientToScreen of (5, 5) there is (115,
    // 75).
    if (!FParent)
        return TPoint{FLeft, FTop};
    const TPoint parentOrigin = FParent->ClientOrigin();
    return TPoint{parentOrigin.X + FLeft, parentOrigin.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint point) const
{
    const TPoint origin = ClientOrigin();
    return TPoint{point.X + origin.X, point.Y + origin.Y};
}

TPoint TControl::ScreenToClient(TPoint point) const
{
    const TPoint origin = ClientOrigin();
    return TPoint{point.X - origin.X, point.Y - origin.Y};
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == FParent)
        return;
    // ContainsControl walks up from the proposed parent, so making any descendant the parent is
    // refused as well as the control itself.
    if (parent == this || (parent && qobject_cast<TWinControl*>(this)
                           && static_cast<TWinControl*>(this)->ContainsControl(parent)))
        throw EComponentError(QStringLiteral("A control cannot have itself as its parent"));
    if (FParent)
        FParent->RemoveControl(this);
    if (parent)
        parent->InsertControl(this);
    // After the move the control takes the new parent's colour and font if it inherits them,
    // re-records its anchor reference, and triggers the new parent's layout if aligned.
    ParentColorChanged();
    ParentFontChanged();
    UpdateAnchorRules();
    if (FParent && FAlign != alNone)
        FParent->AlignControls();
}

void TControl::SetParentComponent(TComponent* parent)
{
    if (auto* control = qobject_cast<TWinControl*>(parent))
        SetParent(control);
}

bool TControl::Showing() const
{
    // Needs the whole parent chain to be showing; a control with no parent never counts as showing
    // here.
    return FVisible && FParent && FParent->Showing();
}

void TControl::SetVisible(bool visible)
{
    if (visible == FVisible)
        return;
    FVisible = visible;
    VisibleChanged();
    if (FParent && FAlign != alNone)
        FParent->AlignControls();
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    EnabledChanged();
}

void TControl::SetAlign(TAlign align)
{
    if (align == FAlign)
        return;
    FAlign = align;
    if (FParent)
        FParent->AlignControls();
}

void TControl::SetAnchors(TAnchors anchors)
{
    if (anchors == FAnchors)
        return;
    FAnchors = anchors;
    UpdateAnchorRules();
}

void TControl::SetColor(TColor color)
{
    // Any call turns off colour inheritance, even one that passes the current colour.
    FParentColor = false;
    if (color == FColor)
        return;
    FColor = color;
    ColorChanged();
}

void TControl::SetParentColor(bool parentColor)
{
    if (parentColor == FParentColor)
        return;
    FParentColor = parentColor;
    ParentColorChanged();
}

void TControl::ParentColorChanged()
{
    // A colour already equal to the parent's is left alone, so no repaint is caused.
    if (!FParentColor || !FParent || FParent->Color() == FColor)
        return;
    FColor = FParent->Color();
    ColorChanged();
}

void TControl::SetParentFont(bool parentFont)
{
    if (parentFont == FParentFont)
        return;
    FParentFont = parentFont;
    ParentFontChanged();
}

void TControl::ParentFontChanged()
{
    if (!FParentFont || !FParent)
        return;
    // The flag marks this copy as inherited, so FontChangedEvent keeps ParentFont on; any other
    // font change turns it off.
    FCopyingParentFont = true;
    FFont->Assign(FParent->Font());
    FCopyingParentFont = false;
}

void TControl::FontChangedEvent(TObject*)
{
    if (!FCopyingParentFont)
        FParentFont = false;
    FontChanged();
}

void TControl::ConstraintsChanged(TObject*)
{
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::SetCaption(const QString& caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    TextChanged();
    if (auto* windowed = qobject_cast<TWinControl*>(this))
        windowed->UpdateAccessibleNames();
}

void TControl::SetHint(const QString& hint)
{
    FHint = hint;
}

void TControl::SetShowHint(bool showHint)
{
    FShowHint = showHint;
    FParentShowHint = false;
}

void TControl::SetParentShowHint(bool parentShowHint)
{
    FParentShowHint = parentShowHint;
}

void TControl::SetAutoSize(bool autoSize)
{
    if (autoSize == FAutoSize)
        return;
    FAutoSize = autoSize;
    AdjustSize();
}

void TControl::SetName(const QString& name)
{
    // Checked before the rename, against the old name: a caption Label1 under name Label1 follows
    // a rename to Title, while a caption Hello stays.
    const bool captionFollowsName
        = (FControlStyle & csSetCaption) && !IsLoading() && FCaption == Name();
    TComponent::SetName(name);
    if (captionFollowsName)
        SetCaption(name);
}

bool TControl::CanAutoSize(int&, int&)
{
    // The base control never sizes itself; derived controls override this and return true with the
    // size they want.
    return false;
}

void TControl::ApplyAutoSize(int& width, int& height)
{
    // An aligned side belongs to the parent's layout, not to the control's content.
    if (FAlign == alClient)
        return;
    int wantedWidth = width;
    int wantedHeight = height;
    if (!CanAutoSize(wantedWidth, wantedHeight))
        return;
    // An alTop control takes only its height from its content, leaving the width to the layout;
    // alLeft and alRight take only the width.
    if (FAlign == alNone || FAlign == alLeft || FAlign == alRight)
        width = std::max(0, wantedWidth);
    if (FAlign == alNone || FAlign == alTop || FAlign == alBottom)
        height = std::max(0, wantedHeight);
}

void TControl::AdjustSize()
{
    // Re-runs SetBounds with the current bounds so that the auto-size step in it recomputes the
    // size.
    if (FAutoSize && !IsLoading())
        SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::Invalidate()
{
    if (FParent)
        FParent->InvalidateBox(BoundsRect());
}

void TControl::Repaint()
{
    if (FParent)
        FParent->RepaintBox(BoundsRect());
}

void TControl::BringToFront()
{
    if (FParent)
        FParent->MoveControlToEnd(this);
}

void TControl::SendToBack()
{
    if (FParent)
        FParent->MoveControlToStart(this);
}

intptr_t TControl::Perform(uint32_t message, intptr_t wParam, intptr_t lParam)
{
    // Result starts at 0 and is whatever the handlers leave in it.
    TMessage m{message, wParam, lParam, 0};
    WndProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& message)
{
    // A control that doesn't tell double clicks apart treats the second click as a click of its own.
    if (message.Msg == WM_LBUTTONDBLCLK && !(FControlStyle & csDoubleClicks))
        message.Msg = WM_LBUTTONDOWN;
    Dispatch(message);
}

void TControl::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // Passed up, so that a container learns when the pointer leaves any control inside it.
        if (FParent)
            FParent->Perform(message.Msg, 0, reinterpret_cast<intptr_t>(this));
        return;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        HandleMouseMessage(message);
        return;
    default:
        DefaultHandler(message);
    }
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::HandleMouseMessage(TMessage& message)
{
    // LParam carries the point in this control's coordinates and WParam the shift state.
    const int x = PointParamX(message.LParam);
    const int y = PointParamY(message.LParam);
    const auto shift = static_cast<TShiftState>(message.WParam);
    switch (message.Msg) {
    case WM_MOUSEMOVE:
        MouseMove(shift, x, y);
        break;
    case WM_LBUTTONDOWN:
        if (FControlStyle & csClickEvents)
            FPressed = true;
        MouseDown(mbLeft, shift, x, y);
        break;
    case WM_LBUTTONDBLCLK:
        // A double click raises DblClick first, then a mouse down marked with ssDouble.
        if (FControlStyle & csClickEvents)
            DblClick();
        MouseDown(mbLeft, shift | ssDouble, x, y);
        break;
    case WM_LBUTTONUP: {
        // A click needs the press to have started on this control with csClickEvents, the release
        // inside its client area and the control enabled; pressing, dragging off and releasing
        // outside gives no click.
        const bool clicked = FPressed && ClientRect().Contains(TPoint{x, y});
        FPressed = false;
        MouseUp(mbLeft, shift, x, y);
        if (clicked && FEnabled)
            Click();
        break;
    }
    }
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

QString TControl::AccessibleName() const
{
    // Only controls whose caption is their text are named by it, with accelerator marks removed:
    // "&Open" gives "Open".
    return (FControlStyle & csSetCaption) ? RemoveAccelChars(FCaption) : QString();
}

QString TControl::AccessibleDescription() const
{
    return QString();
}

TAccessibleRole TControl::AccessibleRole() const
{
    return TAccessibleRole::Graphic;
}

TAccessibleState TControl::AccessibleState() const
{
    // An enabled control reports no state flags.
    return FEnabled ? 0u : static_cast<TAccessibleState>(asUnavailable);
}

std::vector<TAccessibleChild> TControl::AccessibleParts() const
{
    return {};
}

TAccessibleAction TControl::AccessibleAction() const
{
    return TAccessibleAction::None;
}

void TControl::DoAccessibleAction() {}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

void TControl::ColorChanged()
{
    Invalidate();
}

void TControl::FontChanged()
{
    Invalidate();
    AdjustSize();
}

void TControl::TextChanged()
{
    Invalidate();
    AdjustSize();
}

void TControl::EnabledChanged()
{
    Invalidate();
}

void TControl::VisibleChanged()
{
    if (FParent)
        FParent->InvalidateBox(BoundsRect());
}

void TControl::BoundsChanged()
{
    Invalidate();
}

void TControl::UpdateAnchorRules()
{
    // Without a parent there is no client size to measure from, so ApplyAnchors does nothing until
    // a parent is set.
    if (!FParent) {
        FAnchorRulesValid = false;
        return;
    }
    FAnchorOrigin = BoundsRect();
    FAnchorParentSize = QSize(FParent->ClientWidth(), FParent->ClientHeight());
    FAnchorRulesValid = true;
}

void TControl::ApplyAnchors(QSize parentClientSize)
{
    // Aligned controls are placed by the layout only, and those without a reference are not moved.
    if (!FAnchorRulesValid || FAlign != alNone)
        return;
    int left = FAnchorOrigin.Left;
    int top = FAnchorOrigin.Top;
    int width = FAnchorOrigin.Width();
    int height = FAnchorOrigin.Height();
    const int dx = parentClientSize.width() - FAnchorParentSize.width();
    const int dy = parentClientSize.height() - FAnchorParentSize.height();
    // Origin left 10 and width 50, parent width 200 grown to 260 (dx 60): left and right anchors
    // give width 110, right only gives left 70, and neither gives a centre of 35 scaled to
    // MulDiv(35, 260, 200) = 46, so left 21.
    if (FAnchors.testFlag(akRight)) {
        if (FAnchors.testFlag(akLeft))
            width += dx;
        else
            left += dx;
    } else if (!FAnchors.testFlag(akLeft)) {
        // Anchored at neither side: the centre stays at the same fraction of the parent's width.
        left = MulDiv(FAnchorOrigin.Left + width / 2, parentClientSize.width(), FAnchorParentSize.width()) - width / 2;
    }
    if (FAnchors.testFlag(akBottom)) {
        if (FAnchors.testFlag(akTop))
            height += dy;
        else
            top += dy;
    } else if (!FAnchors.testFlag(akTop)) {
        top = MulDiv(FAnchorOrigin.Top + height / 2, parentClientSize.height(), FAnchorParentSize.height()) - height / 2;
    }
    // Placed as a layout move so the reference is kept: every resize is computed from the same
    // origin, and rounding does not pile up.
    SetBoundsByLayout(left, top, width, height);
}

// ---------------------------------------------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), FCanvas(std::make_unique<TCanvas>()) {}

TGraphicControl::~TGraphicControl()
{
    Destroying();
    // The parent repaints the area the control leaves, since nothing of its own window covers it.
    if (Parent())
        Parent()->InvalidateBox(BoundsRect());
}

void TGraphicControl::PaintOnSurface(QPainter& painter, QImage& surface, QPoint surfaceOrigin)
{
    // The canvas draws at the control's place relative to the surface's origin; the Detacher
    // detaches it on every exit, including when Paint throws.
    FCanvas->AttachSurface(&painter, &surface, QPoint(Left(), Top()) - surfaceOrigin);
    FCanvas->SetFont(Font());
    struct Detacher {
        TCanvas* Canvas;
        ~Detacher() { Canvas->Detach(); }
    } detacher{FCanvas.get()};
    Paint();
}

void TGraphicControl::Paint() {}

// ---------------------------------------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* owner) : TControl(owner), FPaintCanvas(std::make_unique<TCanvas>())
{
    // Windowed controls may hold children.
    SetControlStyle(ControlStyle() | csAcceptsControls);
}

TWinControl::~TWinControl()
{
    Destroying();
    // A window takes its child controls with it; each one unlinks itself from this list and its owner.
    while (!FControls.empty())
        delete FControls.back();
    // The form is not told when it is the control itself or is being destroyed as a whole.
    if (TForm* form = GetParentForm(this); form && form != this && !form->IsDestroying())
        form->ControlDestroying(this);
    // Released after the children are gone, since their native windows sit inside this one.
    FHandle.reset();
}

int TWinControl::IndexOfControl(const TControl* control) const
{
    auto it = std::find(FControls.begin(), FControls.end(), control);
    return it == FControls.end() ? -1 : static_cast<int>(it - FControls.begin());
}

bool TWinControl::ContainsControl(const TControl* control) const
{
    // Walks up from control, so it is also true when control is this one.
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this)
            return true;
    return false;
}

TControl* TWinControl::ControlAtPos(TPoint position, bool allowDisabled) const
{
    // Searched last to first, since later children are painted over earlier ones; windowed
    // children are skipped because their own windows receive their messages, and at design time
    // hidden controls still count.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* control = *it;
        if (qobject_cast<TWinControl*>(control))
            continue;
        if ((control->Visible() || control->IsDesigning()) && (allowDisabled || control->Enabled())
            && control->BoundsRect().Contains(position))
            return control;
    }
    return nullptr;
}

void TWinControl::InsertControl(TControl* control)
{
    // Appended, so the newcomer is topmost; no duplicate check is made.
    FControls.push_back(control);
    control->FParent = this;
    InvalidateBox(control->BoundsRect());
}

void TWinControl::RemoveControl(TControl* control)
{
    auto it = std::find(FControls.begin(), FControls.end(), control);
    if (it == FControls.end())
        return;
    // The capture is dropped so mouse messages are not routed to a control that has left.
    if (FCaptureControl == control)
        FCaptureControl = nullptr;
    FControls.erase(it);
    control->FParent = nullptr;
    if (!IsDestroying())
        InvalidateBox(control->BoundsRect());
    // A native child window is hidden and detached so it does not stay on screen inside this
    // window.
    if (auto* windowed = qobject_cast<TWinControl*>(control); windowed && windowed->FHandle) {
        windowed->FHandle->SetVisible(false);
        windowed->FHandle->SetParent(nullptr);
    }
}

void TWinControl::MoveControlToEnd(TControl* control)
{
    auto it = std::find(FControls.begin(), FControls.end(), control);
    if (it == FControls.end())
        return;
    FControls.erase(it);
    // The end of the list is painted last and hit first, so this puts the control on top.
    FControls.push_back(control);
    if (auto* windowed = qobject_cast<TWinControl*>(control); windowed && windowed->FHandle)
        windowed->FHandle->Raise();
    control->Invalidate();
}

void TWinControl::MoveControlToStart(TControl* control)
{
    auto it = std::find(FControls.begin(), FControls.end(), control);
    if (it == FControls.end())
        return;
    FControls.erase(it);
    FControls.insert(FControls.begin(), control);
    if (auto* windowed = qobject_cast<TWinControl*>(control); windowed && windowed->FHandle)
        windowed->FHandle->Lower();
    control->Invalidate();
}

void TWinControl::SetParent(TWinControl* parent)
{
    TControl::SetParent(parent);
    if (!Parent())
        return;
    // A control with a window needs the new parent's window to attach to; one without a window
    // gets one now if it is visible and the parent already has its own.
    if (FHandle) {
        // A native window moves with its control into the new parent's window.
        Parent()->HandleNeeded();
        FHandle->SetParent(Parent()->FHandle.get());
        UpdateHandleGeometry();
        UpdateHandleVisibility();
        UpdateAccessibleNames();
    } else if (Visible() && Parent()->HandleAllocated()) {
        HandleNeeded();
    }
}

void TWinControl::SetTabOrder(int order)
{
    FTabOrder = order;
}

void TWinControl::SetTabStop(bool tabStop)
{
    if (tabStop == FTabStop)
        return;
    FTabStop = tabStop;
    if (FHandle)
        FHandle->SetTabStop(tabStop);
}

bool TWinControl::CanFocus() const
{
    // Every ancestor must be visible and enabled, and the topmost one must be a form.
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return GetParentForm(this) != nullptr;
}

bool TWinControl::Focused() const
{
    return FHandle && FHandle->HasFocus();
}

void TWinControl::SetFocus()
{
    // Inside a form the form moves the focus; otherwise the window is created and focused
    // directly.
    if (TForm* form = GetParentForm(this)) {
        form->FocusControl(this);
        return;
    }
    HandleNeeded();
    FHandle->SetFocus();
}

void TWinControl::HandleNeeded()
{
    if (FHandle)
        return;
    // Parents first, so the new window has a parent window to attach to.
    if (Parent())
        Parent()->HandleNeeded();
    FHandle = CreateHandleObject();
    InitializeHandle();
}

WindowHandle* TWinControl::Handle()
{
    HandleNeeded();
    return FHandle.get();
}

std::unique_ptr<WindowHandle> TWinControl::CreateHandleObject()
{
    return CreateSurfaceHandle(*this);
}

void TWinControl::InitializeHandle()
{
    // Order matters: parent and geometry first, then appearance, then the visible children's
    // windows.
    FHandle->SetParent(Parent() ? Parent()->FHandle.get() : nullptr);
    UpdateHandleGeometry();
    FHandle->SetFont(Font()->ToQFont());
    FHandle->SetColors(ColorToQColor(Color()), ColorToQColor(Font()->Color()));
    FHandle->SetEnabled(Enabled());
    FHandle->SetTabStop(FTabStop);
    FHandle->SetAccessibleName(AccessibleName());
    if (!Hint().isEmpty())
        FHandle->SetToolTip(Hint());
    for (TControl* control : FControls)
        if (auto* windowed = qobject_cast<TWinControl*>(control); windowed && windowed->Visible())
            windowed->HandleNeeded();
    // Shown last, so that a window appears with its children in place.
    UpdateHandleVisibility();
}

void TWinControl::UpdateHandleGeometry()
{
    if (!FHandle)
        return;
    // A control that moves itself while it paints (the board image centres itself) reaches its window
    // once the paint is done, so that the window system repaints what the move exposes.
    if (FPainting) {
        if (!FGeometryDeferred) {
            FGeometryDeferred = true;
            QPointer<TWinControl> self(this);
            // One posted call per paint however many moves happen; the QPointer drops the call if
            // the control was deleted before it ran.
            Backend::PostCall([self] {
                if (!self)
                    return;
                self->FGeometryDeferred = false;
                self->UpdateHandleGeometry();
            });
        }
        return;
    }
    FHandle->SetGeometry(QRect(Left(), Top(), Width(), Height()));
}

void TWinControl::UpdateHandleVisibility()
{
    if (FHandle)
        FHandle->SetVisible(Visible());
}

void TWinControl::VisibleChanged()
{
    // The first time a control becomes visible under a parent that has a window, its own window is
    // created.
    if (!FHandle && Visible() && Parent() && Parent()->HandleAllocated())
        HandleNeeded();
    else
        UpdateHandleVisibility();
}

void TWinControl::BoundsChanged()
{
    UpdateHandleGeometry();
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    const int oldClientWidth = ClientWidth();
    const int oldClientHeight = ClientHeight();
    TControl::SetBounds(left, top, width, height);
    // Children are realigned only when the client size changes, not when the control merely moves.
    if (ClientWidth() != oldClientWidth || ClientHeight() != oldClientHeight)
        AlignControls();
}

void TWinControl::HandleMoved() {}

void TWinControl::AdjustSize()
{
    // Auto-size waits until the window exists.
    if (HandleAllocated())
        TControl::AdjustSize();
}

void TWinControl::ColorChanged()
{
    if (FHandle)
        FHandle->SetColors(ColorToQColor(Color()), ColorToQColor(Font()->Color()));
    Invalidate();
    // Children that inherit the colour take the new one.
    for (TControl* control : FControls)
        control->ParentColorChanged();
}

void TWinControl::FontChanged()
{
    if (FHandle) {
        FHandle->SetFont(Font()->ToQFont());
        FHandle->SetColors(ColorToQColor(Color()), ColorToQColor(Font()->Color()));
    }
    TControl::FontChanged();
    for (TControl* control : FControls)
        control->ParentFontChanged();
}

void TWinControl::EnabledChanged()
{
    if (FHandle)
        FHandle->SetEnabled(Enabled());
    Invalidate();
}

void TWinControl::Invalidate()
{
    // A windowed control repaints its own window, not the parent's area under it.
    if (FHandle)
        FHandle->Invalidate(QRect(0, 0, Width(), Height()));
}

void TWinControl::Repaint()
{
    if (FHandle)
        FHandle->Repaint(QRect(0, 0, Width(), Height()));
}

void TWinControl::InvalidateBox(const TRect& box)
{
    if (FHandle && !box.IsEmpty())
        FHandle->Invalidate(ToQRect(box));
}

void TWinControl::RepaintBox(const TRect& box)
{
    if (FHandle && !box.IsEmpty())
        FHandle->Repaint(ToQRect(box));
}

void TWinControl::AlignControls()
{
    // FAligning stops re-entry from the children's moves; while destroying, no layout runs.
    if (FAligning || IsDestroying())
        return;
    FAligning = true;
    TRect area = ClientRect();
    // Each pass takes its side from what is left: in a 300×200 client an alTop control of height
    // 30 gets (0, 0, 300, 30), an alBottom of height 20 gets (0, 180, 300, 20), an alLeft of width
    // 50 gets (0, 30, 50, 150), and alClient gets the remaining 250×150 at (50, 30).
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* control : FControls) {
            if (control->Align() != align || !(control->Visible() || control->IsDesigning()))
                continue;
            const int w = control->Width();
            const int h = control->Height();
            switch (align) {
            case alTop:
                control->SetBoundsByLayout(area.Left, area.Top, area.Width(), h);
                // The area shrinks by the size the control actually took after constraints, not by
                // the size asked for.
                area.Top += control->Height();
                break;
            case alBottom:
                control->SetBoundsByLayout(area.Left, area.Bottom - h, area.Width(), h);
                area.Bottom -= control->Height();
                break;
            case alLeft:
                control->SetBoundsByLayout(area.Left, area.Top, w, area.Height());
                area.Left += control->Width();
                break;
            case alRight:
                control->SetBoundsByLayout(area.Right - w, area.Top, w, area.Height());
                area.Right -= control->Width();
                break;
            default:
                control->SetBoundsByLayout(area.Left, area.Top, area.Width(), area.Height());
                break;
            }
        }
    }
    // Anchors are applied after alignment, for every child; aligned ones ignore them.
    const QSize client(ClientWidth(), ClientHeight());
    for (TControl* control : FControls)
        control->ApplyAnchors(client);
    FAligning = false;
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const
{
    std::vector<TWinControl*> children;
    for (TControl* control : FControls)
        if (auto* windowed = qobject_cast<TWinControl*>(control))
            children.push_back(windowed);
    // Controls given a place in the tab order come by it; a control never given one (-1) follows them in
    // the order it was put on the parent, as a newcomer joins the end of the tab order. (Sorting -1 first
    // would put the help window's document before its Start button, which asks for place 0.)
    const auto place = [](const TWinControl* control) {
        return control->TabOrder() < 0 ? std::numeric_limits<int>::max() : control->TabOrder();
    };
    // Stable, so equal places keep child-list order: places 2, -1, 0 give 0, 2, -1. Each child's
    // own windowed descendants follow it directly.
    std::stable_sort(children.begin(), children.end(),
                     [&](const TWinControl* a, const TWinControl* b) { return place(a) < place(b); });
    for (TWinControl* child : children) {
        list.push_back(child);
        child->GetTabOrderList(list);
    }
}

void TWinControl::HandleMessage(TMessage& message)
{
    // Messages that arrive during destruction are dropped; an exception from a handler is shown by
    // the application instead of reaching the window system.
    if (IsDestroying())
        return;
    try {
        WndProc(message);
    } catch (const std::exception& error) {
        Application->HandleException(error);
    }
}

void TWinControl::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_PAINT:
        WMPaint(message);
        return;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        WMMouse(message);
        return;
    case WM_MOUSELEAVE:
        Application->MouseLeftWindow(this);
        return;
    case WM_SETFOCUS:
        if (TForm* form = GetParentForm(this))
            form->SetFocusedControl(this);
        return;
    case WM_KILLFOCUS:
        return;
    case CM_ENTER:
        DoEnter();
        return;
    case CM_EXIT:
        DoExit();
        return;
    case WM_MOVE:
    case WM_SIZE:
        HandleMoved();
        return;
    case CM_GETACCESSIBLES:
        // LParam carries a pointer to the list to be filled.
        ListAccessibleChildren(*reinterpret_cast<TAccessibleChildren*>(message.LParam));
        return;
    case CM_ACCESSIBLEACTION:
        // Only for a control still painted here: a tool may hold the entry of one that is gone.
        for (TControl* control : FControls)
            if (reinterpret_cast<intptr_t>(control) == message.LParam && control->Visible() &&
                !qobject_cast<TWinControl*>(control)) {
                // A disabled control keeps its entry but ignores the action.
                if (control->Enabled())
                    control->DoAccessibleAction();
                return;
            }
        return;
    default:
        TControl::Dispatch(message);
    }
}

void TWinControl::ListAccessibleChildren(TAccessibleChildren& list) const
{
    // A control without a name has nothing to tell (a label without text).
    for (const TControl* control : FControls) {
        // Only visible windowless children are listed; windowed ones have their own accessible
        // windows.
        if (qobject_cast<const TWinControl*>(control) || !control->Visible())
            continue;
        QString name = control->AccessibleName();
        if (name.isEmpty())
            continue;
        std::vector<TAccessibleChild> parts = control->AccessibleParts();
        for (TAccessibleChild& part : parts)
            part.Box.translate(control->Left(), control->Top());
        list.Children.push_back({control, std::move(name), control->AccessibleDescription(),
                                 control->AccessibleRole(), control->AccessibleState(),
                                 ToQRect(control->BoundsRect()), control->AccessibleAction(), std::move(parts)});
    }
}

void TWinControl::UpdateAccessibleNames()
{
    if (!FHandle)
        return;
    FHandle->SetAccessibleName(AccessibleName());
    // Called after a caption change, since a child's name may depend on this window's caption.
    for (TControl* control : FControls)
        if (auto* windowed = qobject_cast<TWinControl*>(control))
            windowed->UpdateAccessibleNames();
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TWinControl::PaintWindow(TCanvas*) {}

bool TWinControl::DrawsContent() const
{
    return false;
}

void TWinControl::WMPaint(TMessage& message)
{
    const auto* paint = reinterpret_cast<const TPaintStruct*>(message.LParam);
    // Restore puts the flag back on every exit, including a throw, and a nested paint keeps the
    // outer value.
    const bool wasPainting = FPainting;
    FPainting = true;
    struct Restore {
        bool& Flag;
        bool Value;
        ~Restore() { Flag = Value; }
    } restore{FPainting, wasPainting};
    // Three ways: a given surface is painted in full; otherwise the part outside the content box
    // gets the background colour directly, and the box is painted into the window's own image or
    // into a temporary one.
    if (paint->Surface) {
        QPainter painter(paint->Surface);
        PaintOffScreen(painter, *paint->Surface, QPoint(0, 0), paint->Dirty);
        return;
    }
    // Where nothing is drawn that could be read back, the box shows the control's colour, filled straight
    // onto the window; a window mostly of one colour so needs no image of its own size.
    const QRect box = OffScreenBox(paint->Dirty);
    QPainter& screen = *paint->Screen;
    for (const QRect& part : QRegion(paint->Dirty).subtracted(box))
        screen.fillRect(part, ColorToQColor(Color()));
    if (box.isEmpty())
        return;
    // Straight into the window's own image when all of the box is painted anew there: what is read back
    // is then what was just drawn, with no image of the box's size to fill and copy.
    if (paint->WindowImage && paint->Dirty.contains(box)) {
        screen.save();
        PaintOffScreen(screen, *paint->WindowImage, -paint->WindowOffset, box);
        screen.restore();
        return;
    }
    // Not cleared: every pixel of the box is painted, with the background unless the control is opaque
    // and so paints all of it itself. On a high-density screen (a scale factor of 2) the surface has the
    // screen's device pixels, so that what is drawn with lines, shapes and text stays sharp; pictures are
    // scaled up from their own pixels.
    const qreal ratio = screen.device()->devicePixelRatioF();
    // A 100×40 box at a ratio of 2 gives a 200×80 image.
    QImage surface(box.size() * ratio, QImage::Format_RGB32);
    surface.setDevicePixelRatio(ratio);
    {
        QPainter painter(&surface);
        painter.translate(-box.topLeft());
        PaintOffScreen(painter, surface, box.topLeft(), box);
    }
    screen.drawImage(box.topLeft(), surface);
}

QRect TWinControl::OffScreenBox(const QRect& dirty) const
{
    // Content of the control's own may be read back anywhere in the box. A windowless child is drawn
    // whole, so that what it reads back of what was drawn under it is complete.
    QRect box = DrawsContent() ? dirty : QRect();
    // Repeated until nothing is added, since a child taken in may overlap another one: if the
    // dirty area touches child A and A overlaps B, the second pass adds B.
    for (bool grown = true; grown;) {
        grown = false;
        const QRect reach = box.united(dirty);
        for (const TControl* control : FControls) {
            if (!qobject_cast<const TGraphicControl*>(control) || !(control->Visible() || control->IsDesigning()))
                continue;
            const QRect bounds = ToQRect(control->BoundsRect());
            if (bounds.intersects(reach) && !box.contains(bounds)) {
                box = box.united(bounds);
                grown = true;
            }
        }
    }
    // The box never reaches outside the client area.
    return box.intersected(ToQRect(ClientRect()));
}

void TWinControl::PaintOffScreen(QPainter& painter, QImage& surface, QPoint origin, const QRect& box)
{
    // Narrows any clip already set rather than replacing it.
    painter.setClipRect(box, Qt::IntersectClip);
    if (!(ControlStyle() & csOpaque))
        painter.fillRect(box, ColorToQColor(Color()));
    FPaintCanvas->AttachSurface(&painter, &surface, -origin);
    FPaintCanvas->SetFont(Font());
    try {
        PaintWindow(FPaintCanvas.get());
    } catch (...) {
        // The canvas is detached before the exception goes on, so it never keeps a painter that is
        // about to end.
        FPaintCanvas->Detach();
        throw;
    }
    FPaintCanvas->Detach();
    // The windowless children, in child-list order; a copy of the list, since painting may reorder it.
    const std::vector<TControl*> children = FControls;
    for (TControl* control : children) {
        auto* graphic = qobject_cast<TGraphicControl*>(control);
        // Children removed while painting are skipped, since the copied list would still hold
        // them.
        if (!graphic || !(graphic->Visible() || graphic->IsDesigning()) || IndexOfControl(graphic) < 0)
            continue;
        const QRect shown = ToQRect(graphic->BoundsRect()).intersected(box);
        if (shown.isEmpty())
            continue;
        painter.save();
        painter.setClipRect(shown);
        // The child draws in its own coordinates, clipped to its visible part of the box.
        painter.translate(graphic->Left(), graphic->Top());
        graphic->PaintOnSurface(painter, surface, origin);
        painter.restore();
    }
}

void TWinControl::WMMouse(TMessage& message)
{
    const TPoint position{PointParamX(message.LParam), PointParamY(message.LParam)};
    // A captured control gets every message until the button is released, even outside its bounds;
    // the mouse control is updated only on moves with no capture.
    TControl* target = FCaptureControl;
    if (!target) {
        target = ControlAtPos(position, false);
        if (message.Msg == WM_MOUSEMOVE)
            Application->SetMouseControl(target ? target : this);
    }
    if (!target) {
        TControl::Dispatch(message);
        return;
    }
    if ((message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK) && (target->ControlStyle() & csCaptureMouse))
        FCaptureControl = target;
    TMessage local = message;
    // The point is rewritten into the target's coordinates.
    local.LParam = MakePointParam(position.X - target->Left(), position.Y - target->Top());
    if (message.Msg == WM_LBUTTONUP)
        FCaptureControl = nullptr;
    target->WndProc(local);
}

void TWinControl::ReleaseCapture(TControl* control)
{
    if (FCaptureControl == control)
        FCaptureControl = nullptr;
}

// ---------------------------------------------------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

void TCustomControl::PaintWindow(TCanvas* canvas)
{
    // FCanvas is set only while Paint runs; Reset clears it on every exit.
    FCanvas = canvas;
    struct Reset {
        TCanvas*& Canvas;
        ~Reset() { Canvas = nullptr; }
    } reset{FCanvas};
    Paint();
}

bool TCustomControl::DrawsContent() const
{
    return true;
}

void TCustomControl::Paint() {}

TForm* GetParentForm(const TControl* control)
{
    const TControl* top = control;
    // Walks to the topmost ancestor, which is returned only when it is a form.
    while (top && top->Parent())
        top = top->Parent();
    return top ? qobject_cast<TForm*>(const_cast<TControl*>(top)) : nullptr;
}

QString WindowCaptionOf(const TControl& control)
{
    const TControl* window = GetParentForm(&control);
    return window ? RemoveAccelChars(window->Caption()) : QString();
}

QString RemoveAccelChars(const QString& caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A single & is dropped and && becomes one &: "Save && &Exit" gives "Save & Exit"; a
        // trailing & is dropped.
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                text += u'&';
                ++i;
            }
            continue;
        }
        text += caption[i];
    }
    return text;
}
