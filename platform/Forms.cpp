/*
 * Implements the top-level form window of a control layer over a backend, along with the global
 * application, screen and mouse objects. A form keeps its outer bounds in the inherited bounds
 * fields and its client size in FClientWidth and FClientHeight. The difference between them is the
 * frame plus any menu bar, measured from the handle once one exists and estimated before. Geometry
 * goes to the handle through UpdateHandleGeometry and comes back through HandleMoved, and
 * FollowFrame and KeepAskedSize reconcile the two whenever the measured frame changes. Focus
 * passes through FocusControl and SetFocusedControl, which send activate and deactivate to forms
 * and exit and enter to the chains of containers. TApplication reads each form's compiled
 * description, runs the event loop for the main form and destroys the components in Finish.
 */
#include "platform/Forms.h"

#include "platform/Dialogs.h"
#include "platform/FormReader.h"
#include "platform/StdCtrls.h"

#include <QResource>

#ifdef __linux__
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

// These are created during static initialization. Every TForm constructor registers with Screen,
// and every destructor reports to Application and Screen, so forms must be made while these
// objects exist.
TApplication* Application = new TApplication;
TScreen* Screen = new TScreen;
TMouse* Mouse = new TMouse;

// Before the backend is initialized, this returns the 96 fallback from TScreen::PixelsPerInch.
int ScreenPixelsPerInch()
{
    return Screen->PixelsPerInch();
}

// ---------------------------------------------------------------------------------------------------------

TForm::TForm(TComponent* owner) : TWinControl(owner)
{
    SetVisible(false);
    SetColor(clBtnFace);
    SetParentFont(false);
    // The call goes through TForm::SetBounds, so the first client size is this 320×240 minus the
    // estimated frame, because no handle exists yet.
    SetBounds(0, 0, 320, 240);
    Screen->AddForm(this);
}

TForm::~TForm()
{
    // SetFocusedControl does nothing while IsDestroying() holds, so the focus reports from the
    // children deleted below do not reactivate this form.
    Destroying();
    // The application's main form pointer is cleared here if it points to this form, so Run and
    // Close never reach a deleted form.
    Application->FormDestroying(this);
    if (OnDestroy)
        OnDestroy(this);
    // The children go while this window is still whole, since they tell it about their focus.
    while (ControlCount() > 0)
        delete Controls(ControlCount() - 1);
    if (Form())
        Form()->SetMenuBar(nullptr);
    Screen->RemoveForm(this);
}

// bsSizeable and any style not listed give a sizeable frame.
FrameKind TForm::Kind() const
{
    switch (FBorderStyle) {
    case bsNone: return FrameKind::None;
    case bsSingle: return FrameKind::Single;
    case bsDialog: return FrameKind::Dialog;
    case bsToolWindow: return FrameKind::ToolWindow;
    case bsSizeToolWin: return FrameKind::SizeableToolWindow;
    default: return FrameKind::Sizeable;
    }
}

// This is the size the frame adds to the client area. The margins come from the handle when it
// exists and are estimated otherwise, and the menu bar counts only when a menu is set. For
// example, margins of 8, 8, 31 and 8 with a 20-pixel menu give (16, 59).
QSize TForm::FrameExtra() const
{
    const FrameMargins margins = Form() ? Form()->Margins() : Backend::EstimatedFrameMargins(Kind());
    const int menuHeight = FMenu ? (Form() ? Form()->MenuBarHeight() : Backend::EstimatedMenuBarHeight()) : 0;
    return QSize(margins.Left + margins.Right, margins.Top + margins.Bottom + menuHeight);
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    // Each flag becomes true once a caller picks an outer width or height that differs from the
    // current one, and only SetClientSize clears it. KeepAskedSize keeps the outer size in a
    // flagged direction and the client size in the others.
    FOuterWidthAsked = FOuterWidthAsked || width != Width();
    FOuterHeightAsked = FOuterHeightAsked || height != Height();
    ApplyBounds(left, top, width, height);
}

// The outer size is never smaller than the frame, so the client size never goes negative.
// Constraints act on the outer size before the client size is derived from it. For example, with
// an extra of (16, 59) and an asked width of 10, the outer width becomes 16 and the client width
// 0.
void TForm::ApplyBounds(int left, int top, int width, int height)
{
    const QSize extra = FrameExtra();
    int outerWidth = std::max(width, extra.width());
    int outerHeight = std::max(height, extra.height());
    Constraints()->Apply(outerWidth, outerHeight);
    const QSize oldClient(FClientWidth, FClientHeight);
    FClientWidth = outerWidth - extra.width();
    FClientHeight = outerHeight - extra.height();
    TWinControl::SetBounds(left, top, outerWidth, outerHeight);
    // Layout runs only when the client size really changed, not for a move.
    if (QSize(FClientWidth, FClientHeight) != oldClient)
        AlignControls();
}

void TForm::SetClientSize(int width, int height)
{
    // Asking for a client size clears the outer-size flag unless it repeats the current client
    // width or height, so later frame changes keep this client size.
    FOuterWidthAsked = FOuterWidthAsked && width == FClientWidth;
    FOuterHeightAsked = FOuterHeightAsked && height == FClientHeight;
    const QSize extra = FrameExtra();
    // Negative sizes clamp to 0 before the frame is added: a client width of 300 with an extra of
    // 16 asks for an outer width of 316.
    ApplyBounds(Left(), Top(), std::max(0, width) + extra.width(), std::max(0, height) + extra.height());
}

void TForm::BoundsChanged()
{
    UpdateHandleGeometry();
}

void TForm::UpdateHandleGeometry()
{
    // FPushingGeometry stops the handle's own geometry reports, raised while we set its geometry,
    // from being read back as a move.
    if (!Form() || FPushingGeometry)
        return;
    FPushingGeometry = true;
    // The handle takes the client rectangle, placed at the form's Left and Top.
    Form()->SetGeometry(QRect(Left(), Top(), FClientWidth, FClientHeight));
    FPushingGeometry = false;
}

// Reads the handle's client rectangle back and rebuilds the outer size with the current frame.
void TForm::HandleMoved()
{
    if (!Form() || FPushingGeometry)
        return;
    const QRect geometry = Form()->Geometry();
    const QSize extra = FrameExtra();
    // This is the new frame minus the frame the fields counted. For example, counted bounds of
    // 320×240 with a client of 304×201 count a frame of 16×39. A measured frame of 16×59 then
    // gives a change of 0×20.
    const QSize frameChange = extra - CountedFrameExtra();
    const QRect counted(Left(), Top(), Width(), Height());
    const bool wasMaximized = FWindowState == wsMaximized;
    const bool clientChanged = geometry.width() != FClientWidth || geometry.height() != FClientHeight;
    FClientWidth = geometry.width();
    FClientHeight = geometry.height();
    SetBoundsFields(geometry.x(), geometry.y(), geometry.width() + extra.width(), geometry.height() + extra.height());
    // The handle decides maximized. Leaving it returns to normal, while any other state is left as
    // it was.
    FWindowState = Form()->IsMaximized() ? wsMaximized : (FWindowState == wsMaximized ? wsNormal : FWindowState);
    // A maximized window's frame is the frame of its state, not a correction of the frame of its kind; and
    // a window the system placed or the user moved is not where it was put.
    if (!frameChange.isNull() && !wasMaximized && FWindowState != wsMaximized
        && geometry.topLeft() == counted.topLeft())
        KeepAskedSize(frameChange, counted);
    // OnResize and realignment follow only a change of client size.
    if (clientChanged) {
        AlignControls();
        Resize();
    }
}

QSize TForm::CountedFrameExtra() const
{
    return QSize(Width() - FClientWidth, Height() - FClientHeight);
}

// Runs on show and hide to take in the frame as measured. The client size stays and the outer size
// grows by the change. It is skipped while maximized, because that frame belongs to the state.
void TForm::FollowFrame()
{
    const QSize frameChange = FrameExtra() - CountedFrameExtra();
    if (frameChange.isNull() || FWindowState == wsMaximized)
        return;
    const QRect counted(Left(), Top(), Width(), Height());
    SetBoundsFields(Left(), Top(), Width() + frameChange.width(), Height() + frameChange.height());
    KeepAskedSize(frameChange, counted);
}

void TForm::KeepAskedSize(QSize frameChange, const QRect& counted)
{
    // The limits are read in the terms of the size in their direction. A limit of 0 is no limit and stays
    // none.
    const QSize limitChange(FOuterWidthAsked ? 0 : frameChange.width(), FOuterHeightAsked ? 0 : frameChange.height());
    if (!limitChange.isNull()) {
        // For example, a limit of 200 with a change of +20 becomes 220, and a change of -250 gives
        // 1, since a set limit never drops below 1.
        auto moved = [](int limit, int change) { return limit > 0 ? std::max(1, limit + change) : 0; };
        TSizeConstraints limits;
        limits.SetMinWidth(moved(Constraints()->MinWidth(), limitChange.width()));
        limits.SetMinHeight(moved(Constraints()->MinHeight(), limitChange.height()));
        limits.SetMaxWidth(moved(Constraints()->MaxWidth(), limitChange.width()));
        limits.SetMaxHeight(moved(Constraints()->MaxHeight(), limitChange.height()));
        Constraints()->Assign(&limits);
    }
    // The window's own limit first, or it would hold the window at its old size.
    ApplyMinimumSize();
    // A direction whose outer size was asked returns to its counted outer size, so the client
    // absorbs the frame change there.
    const int width = FOuterWidthAsked ? counted.width() : Width();
    const int height = FOuterHeightAsked ? counted.height() : Height();
    // Kept on the screen against its right or bottom edge, it stays against that edge.
    const int left = counted.x() + counted.width() == Screen->Width() ? Screen->Width() - width : Left();
    const int top = counted.y() + counted.height() == Screen->Height() ? Screen->Height() - height : Top();
    // SetBounds goes through ApplyBounds, so the new constraints are applied to this size.
    if (QRect(left, top, width, height) != QRect(Left(), Top(), Width(), Height()))
        SetBounds(left, top, width, height);
}

TPoint TForm::ClientOrigin() const
{
    // Before a handle exists, the origin is estimated from Left and Top plus the top-left margins
    // and the menu bar.
    if (Form()) {
        const QPoint origin = Form()->ClientOrigin();
        return TPoint{origin.x(), origin.y()};
    }
    const FrameMargins margins = Backend::EstimatedFrameMargins(Kind());
    const int menuHeight = FMenu ? Backend::EstimatedMenuBarHeight() : 0;
    return TPoint{Left() + margins.Left, Top() + margins.Top + menuHeight};
}

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    if (style == FBorderStyle)
        return;
    // The client size is read before the frame changes and set again afterwards, so the outer size
    // follows the new border instead.
    const int clientWidth = FClientWidth;
    const int clientHeight = FClientHeight;
    FBorderStyle = style;
    UpdateFrame();
    SetClientSize(clientWidth, clientHeight);
}

void TForm::SetBorderIcons(TBorderIcons icons)
{
    if (icons == FBorderIcons)
        return;
    FBorderIcons = icons;
    UpdateFrame();
}

void TForm::SetFormStyle(TFormStyle style)
{
    if (style == FFormStyle)
        return;
    FFormStyle = style;
    UpdateFrame();
}

void TForm::UpdateFrame()
{
    // Without a handle nothing is sent. InitializeHandle calls this once the handle is made, so
    // settings chosen before then still take effect.
    if (Form())
        Form()->SetFrame(Kind(), FFormStyle == fsStayOnTop, FBorderIcons.testFlag(biMinimize),
                         FBorderIcons.testFlag(biMaximize));
}

TWindowState TForm::WindowState() const
{
    return FWindowState;
}

void TForm::SetWindowState(TWindowState state)
{
    if (state == FWindowState)
        return;
    FWindowState = state;
    // Only maximized reaches the handle, and only while visible. A hidden form gets its state when
    // UpdateHandleVisibility shows it, and any other state is only recorded here.
    if (Form() && Visible())
        Form()->SetMaximized(state == wsMaximized);
}

void TForm::SetMenu(TMainMenu* menu)
{
    if (menu == FMenu)
        return;
    const int clientWidth = FClientWidth;
    const int clientHeight = FClientHeight;
    FMenu = menu;
    if (Form())
        Form()->SetMenuBar(menu ? menu->BarHandle() : nullptr);
    // The menu bar takes its height from the frame: the client area keeps its size.
    SetClientSize(clientWidth, clientHeight);
}

void TForm::TextChanged()
{
    if (Form())
        Form()->SetCaption(Caption());
}

std::unique_ptr<WindowHandle> TForm::CreateHandleObject()
{
    return CreateFormHandle(*this);
}

// Caption, frame, menu bar and minimum size go to the new handle before the base class initializes
// it.
void TForm::InitializeHandle()
{
    Form()->SetCaption(Caption());
    UpdateFrame();
    if (FMenu)
        Form()->SetMenuBar(FMenu->BarHandle());
    ApplyMinimumSize();
    TWinControl::InitializeHandle();
}

void TForm::ApplyMinimumSize()
{
    if (!Form())
        return;
    const QSize extra = FrameExtra();
    // The handle's minimum is a client size: the constraint minus the frame, never below 0. For
    // example, a minimum width of 200 with a frame width of 16 gives 184.
    Form()->SetMinimumClientSize(QSize(std::max(0, Constraints()->MinWidth() - extra.width()),
                                       std::max(0, Constraints()->MinHeight() - extra.height())));
}

void TForm::VisibleChanged()
{
    if (Visible()) {
        // On the first show the handle is created. An existing handle is shown or hidden directly,
        // and OnShow follows in both cases.
        if (!FHandle)
            HandleNeeded();
        else
            UpdateHandleVisibility();
        if (OnShow)
            OnShow(this);
    } else {
        UpdateHandleVisibility();
        if (OnHide)
            OnHide(this);
    }
}

void TForm::UpdateHandleVisibility()
{
    if (!Form())
        return;
    if (!Visible()) {
        // The frame is measured while the window has it: the window manager takes it away with the window.
        FollowFrame();
        Form()->SetVisible(false);
        return;
    }
    FollowFrame();
    // First placement happens once per form, on its first show through this path.
    if (!FPlaced) {
        FPlaced = true;
        PlaceForFirstShow();
    }
    ApplyMinimumSize();
    Form()->SetMaximized(FWindowState == wsMaximized);
    // The window activates only when the show comes from Show(), which sets FShowActivates for the
    // length of that call.
    Form()->Show(FShowActivates);
    // The system-placement flag set by PlaceForFirstShow covers only this first show, so later
    // geometry is the form's own.
    Form()->SetPlacedBySystem(false);
}

void TForm::PlaceForFirstShow()
{
    // An alClient form first takes the whole work area, and the position option then acts on that
    // size.
    if (Align() == alClient) {
        const TRect area = Screen->WorkAreaRect();
        SetBounds(area.Left, area.Top, area.Width(), area.Height());
    }
    auto centreOver = [this](int left, int top, int width, int height) {
        // For example, a 320×240 form on a 1024×768 screen is placed at (352, 264).
        SetBounds(left + (width - Width()) / 2, top + (height - Height()) / 2, Width(), Height());
    };
    switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
        centreOver(0, 0, Screen->Width(), Screen->Height());
        break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
        // Owner-centred uses the owner when it is a form; otherwise both options use the main
        // form. They fall back to the screen when that form is missing, hidden or this form
        // itself.
        TForm* over = FPosition == poOwnerFormCenter ? qobject_cast<TForm*>(Owner()) : nullptr;
        if (!over)
            over = Application->MainForm();
        if (over && over != this && over->Visible())
            centreOver(over->Left(), over->Top(), over->Width(), over->Height());
        else
            centreOver(0, 0, Screen->Width(), Screen->Height());
        break;
    }
    case poDefault:
    case poDefaultPosOnly:
    case poDefaultSizeOnly:
        // The default positions leave placement to the system.
        Form()->SetPlacedBySystem(true);
        break;
    default:
        break;
    }
    // The bounds chosen above go to the handle before it is shown.
    UpdateHandleGeometry();
}

void TForm::Show()
{
    if (!Visible()) {
        // FShowActivates is set only during this call, so visibility set elsewhere shows the form
        // without activating it.
        FShowActivates = true;
        SetVisible(true);
        FShowActivates = false;
    } else if (Form()) {
        Form()->Show(true);
    }
}

void TForm::BringToFront()
{
    if (Form() && Visible())
        Form()->Show(true);
}

void TForm::SetFocus()
{
    if (!Visible() || !Form())
        return;
    Form()->Show(true);
    if (FActiveControl)
        FocusControl(FActiveControl);
}

void TForm::Close()
{
    // caHide is the default, and OnClose may change it. For the main form, any action other than
    // caNone ends the application.
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == caNone)
        return;
    if (Application->MainForm() == this)
        Application->Terminate();
    else if (action == caHide)
        Hide();
    else if (action == caMinimize)
        SetWindowState(wsMinimized);
    else
        Release();
}

void TForm::Release()
{
    // Deletion waits for the backend to run the posted call, so a form can close from inside its
    // own event handler. QPointer makes the call do nothing if the form was deleted before then.
    QPointer<TForm> self(this);
    Backend::PostCall([self] {
        if (self)
            delete self.data();
    });
}

bool TForm::Active() const
{
    return Form() && Form()->IsActive();
}

void TForm::SetActiveControl(TWinControl* control)
{
    // A control outside this form is ignored, and null clears the active control.
    if (control && !ContainsControl(control))
        return;
    FActiveControl = control;
    if (control && Visible())
        FocusControl(control);
}

void TForm::FocusControl(TWinControl* control)
{
    if (!control || control == this || !ContainsControl(control))
        return;
    // The active control is recorded even when the form is hidden or the control cannot take
    // focus, so SetFocus can focus it later.
    FActiveControl = control;
    if (!Visible() || !control->CanFocus())
        return;
    control->HandleNeeded();
    SetFocusedControl(control);
    control->Handle()->SetFocus();
}

void TForm::SetFocusedControl(TWinControl* control)
{
    if (IsDestroying())
        return;
    // When focus moves to a new form, the previous form gets CM_DEACTIVATE before this form gets
    // CM_ACTIVATE.
    if (Screen->FocusedForm() != this) {
        TForm* previous = Screen->FocusedForm();
        Screen->SetFocusedForm(this);
        if (previous && !previous->IsDestroying())
            previous->Perform(CM_DEACTIVATE, 0, 0);
        Perform(CM_ACTIVATE, 0, 0);
    }
    if (control == this)
        control = nullptr;
    if (control == FFocusedControl)
        return;
    TWinControl* previous = FFocusedControl;
    FFocusedControl = control;
    if (control)
        FActiveControl = control;
    // Each list runs from the control up to, but not including, the form. For example, with an
    // edit in panel A losing focus to a button in panel A, the lists are [edit, A] and [button,
    // A]. A is popped, the edit gets CM_EXIT and the button gets CM_ENTER.
    std::vector<TWinControl*> left;
    for (TWinControl* c = previous; c && c != this; c = c->Parent())
        left.push_back(c);
    std::vector<TWinControl*> entered;
    for (TWinControl* c = control; c && c != this; c = c->Parent())
        entered.push_back(c);
    // The containers both controls lie in see no change.
    while (!left.empty() && !entered.empty() && left.back() == entered.back()) {
        left.pop_back();
        entered.pop_back();
    }
    for (TWinControl* c : left)
        c->Perform(CM_EXIT, 0, 0);
    // Enter goes in reverse, so outer containers are entered before the controls inside them.
    for (auto it = entered.rbegin(); it != entered.rend(); ++it)
        (*it)->Perform(CM_ENTER, 0, 0);
}

// Cycles through the tab stops that can take focus. A current control not in the list starts
// forward at the first stop and backward at the last.
void TForm::SelectNext(TWinControl* current, bool forward)
{
    std::vector<TWinControl*> all;
    GetTabOrderList(all);
    std::vector<TWinControl*> stops;
    for (TWinControl* control : all)
        if (control->TabStop() && control->CanFocus())
            stops.push_back(control);
    if (stops.empty())
        return;
    auto it = std::find(stops.begin(), stops.end(), current);
    size_t next = 0;
    if (it == stops.end())
        next = forward ? 0 : stops.size() - 1;
    else if (forward)
        next = (static_cast<size_t>(it - stops.begin()) + 1) % stops.size();
    else
        next = (static_cast<size_t>(it - stops.begin()) + stops.size() - 1) % stops.size();
    FocusControl(stops[next]);
}

void TForm::ControlDestroying(TWinControl* control)
{
    // A destroyed container clears these pointers too when it contains the focused or active
    // control.
    if (FFocusedControl && control->ContainsControl(FFocusedControl))
        FFocusedControl = nullptr;
    if (FActiveControl && control->ContainsControl(FActiveControl))
        FActiveControl = nullptr;
}

namespace {
// Gives back the memory pages that hold a compiled-in resource, once it has been read: the pages of the
// program's file come again from the file if it is ever read once more. A description is read once,
// when its window is made, and the main window's is some 200 KiB, most of it the photograph's digits.
void ReleasePagesOf(const QResource& resource)
{
#ifdef __linux__
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return;
    // Only what lies in a loaded program file. A resource registered from memory has no file to come
    // back from: its pages would come back empty.
    Dl_info object{};
    if (!dladdr(resource.data(), &object) || !object.dli_fname)
        return;
    // For example, with 4096-byte pages, a start of 0x1100 and a size of 0x3000, first is 0x2000
    // and end is 0x4000, so exactly one page is released.
    const auto pageSize = static_cast<quintptr>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<quintptr>(resource.data());
    // Only the pages wholly within the resource: the ones it shares hold other data.
    const quintptr first = (start + pageSize - 1) & ~(pageSize - 1);
    const quintptr end = (start + static_cast<quintptr>(resource.size())) & ~(pageSize - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
#else
    Q_UNUSED(resource);
#endif
}
} // namespace

std::optional<TDescriptionNode> CompiledDescriptionOf(const QString& className)
{
    // The resource path is built from the class name. No such resource gives nullopt, and
    // ReadDescription then returns false.
    const QResource resource(QStringLiteral(":/forms/%1.dfm").arg(className));
    if (!resource.isValid())
        return std::nullopt;
    // Read in place: an uncompressed resource's data is not copied.
    TDescriptionNode description = ParseDescription(QString::fromUtf8(resource.uncompressedData()));
    // The pages are released only after parsing has finished with the data.
    ReleasePagesOf(resource);
    return description;
}

// A thread of its own, as the fonts' loading and the icon's decoding have, which run at this moment.
TParsingDescription::TParsingDescription(const QString& className)
    : FParsed(std::async(std::launch::async, CompiledDescriptionOf, className))
{
}

bool TForm::ReadDescription()
{
    // The description is read on the calling thread. TApplication::InitializeForm takes one parsed
    // ahead instead.
    return ReadDescription(CompiledDescriptionOf(ClassName()));
}

bool TForm::ReadDescription(const std::optional<TDescriptionNode>& description)
{
    if (!description)
        return false;
    // The description fills this form as the root component.
    ReadComponentDescription(*description, this);
    return true;
}

void TForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

void TForm::Activate()
{
    if (OnActivate)
        OnActivate(this);
}

void TForm::Deactivate()
{
    if (OnDeactivate)
        OnDeactivate(this);
}

namespace {
template <typename Predicate>
TButton* FindButton(const TWinControl* parent, Predicate predicate)
{
    // Searches depth-first in control order and returns the first match that is visible and
    // enabled. Hidden windowed children are not searched.
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        if (auto* button = qobject_cast<TButton*>(control); button && predicate(button) && button->Visible()
                                                             && button->Enabled())
            return button;
        if (auto* windowed = qobject_cast<TWinControl*>(control); windowed && windowed->Visible())
            if (TButton* found = FindButton(windowed, predicate))
                return found;
    }
    return nullptr;
}
} // namespace

void TForm::DialogKey(intptr_t key, TShiftState shift)
{
    switch (key) {
    case VK_TAB:
        // Shift+Tab moves backward through the tab order.
        SelectNext(FFocusedControl, !(shift & ssShift));
        break;
    case VK_RETURN:
        // Enter clicks a focused button itself; otherwise it clicks the first default button
        // found.
        if (auto* focused = qobject_cast<TButton*>(FFocusedControl))
            focused->Click();
        else if (TButton* button = FindButton(this, [](TButton* b) { return b->Default(); }))
            button->Click();
        break;
    case VK_ESCAPE:
        if (TButton* button = FindButton(this, [](TButton* b) { return b->Cancel(); }))
            button->Click();
        break;
    default:
        break;
    }
}

void TForm::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_ACTIVATE:
        // The active flag is set from WParam before the focus step below.
        FActive = message.WParam != WA_INACTIVE;
        // A window activated without an active control gives the focus to the first control of its tab
        // order, so that the keyboard reaches what the window means first (the help window's Start
        // button takes Enter), not whichever control the toolkit happens to pick.
        if (FActive && !FActiveControl && !IsDesigning())
            SelectNext(nullptr, true);
        return;
    case WM_CLOSE:
        Close();
        return;
    case CM_DIALOGKEY:
        DialogKey(message.WParam, static_cast<TShiftState>(message.LParam));
        return;
    case CM_ACTIVATE:
        Activate();
        return;
    case CM_DEACTIVATE:
        Deactivate();
        return;
    default:
        TWinControl::Dispatch(message);
    }
}

REGISTER_COMPONENT_CLASS(TForm);

// ---------------------------------------------------------------------------------------------------------

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    Backend::Initialize();
    // The backend calls Idle when it has nothing else to do, and the returned value is passed back
    // to it.
    Backend::SetIdleHandler([this] { return Idle(); });
}

void TApplication::InitializeForm(TForm* form, TParsingDescription& description)
{
    // description.Take() hands over the parse result, and OnCreate runs after the form is filled.
    form->ReadDescription(description.Take());
    form->DoCreate();
    // The first form initialized becomes the main form.
    if (!FMainForm)
        FMainForm = form;
}

void TApplication::Run()
{
    // Finish runs even without a main form, or when Terminate came before Run.
    if (FMainForm && !FTerminated) {
        FMainForm->SetVisible(true);
        Backend::Exec();
    }
    Finish();
}

void TApplication::Finish()
{
    // The main form pointer is cleared before the components are destroyed, since Finish has ended
    // the run.
    FMainForm = nullptr;
    DestroyComponents();
    Backend::Finalize();
}

void TApplication::Terminate()
{
    FTerminated = true;
    Backend::Quit();
}

void TApplication::ProcessMessages()
{
    Backend::ProcessEvents();
}

bool TApplication::Idle()
{
    // FInIdle stops reentry, such as from OnIdle calling ProcessMessages. A reentrant call reports
    // done.
    if (FInIdle)
        return true;
    FInIdle = true;
    bool done = true;
    try {
        // A copy: the handler may clear the event it runs from.
        const TIdleEvent idle = OnIdle;
        if (idle)
            idle(this, done);
    } catch (const std::exception& error) {
        // An exception from OnIdle is shown, and the idle pass still completes.
        HandleException(error);
    }
    FInIdle = false;
    return done;
}

void TApplication::HandleException(const std::exception& error)
{
    ShowException(error);
}

void TApplication::ShowException(const std::exception& error)
{
    auto* exception = dynamic_cast<const Exception*>(&error);
    QString message = exception ? exception->Message() : QString::fromUtf8(error.what());
    // For example, "File not found" becomes "File not found.", while an empty message stays empty.
    message = message.trimmed();
    if (!message.isEmpty() && !message.endsWith(u'.'))
        message += u'.';
    MessageBox(message, FTitle, MB_OK | MB_ICONHAND);
}

int TApplication::MessageBox(const QString& text, const QString& caption, unsigned flags)
{
    return RunDialog(MessageBoxRequest(text, caption, flags));
}

void TApplication::SetMouseControl(TControl* control)
{
    if (control == FMouseControl)
        return;
    TControl* previous = FMouseControl;
    FMouseControl = control;
    if (previous)
        previous->Perform(CM_MOUSELEAVE, 0, 0);
    // The leave handler may already have chosen another mouse control. In that case the superseded
    // one gets no CM_MOUSEENTER.
    if (control && FMouseControl == control)
        control->Perform(CM_MOUSEENTER, 0, 0);
}

void TApplication::MouseLeftWindow(TWinControl* window)
{
    if (!FMouseControl)
        return;
    // The pointer is cleared only when the mouse control is the window itself or a non-windowed
    // direct child of it.
    const bool insideWindow = FMouseControl == window
                              || (FMouseControl->Parent() == window && !qobject_cast<TWinControl*>(FMouseControl));
    if (insideWindow)
        SetMouseControl(nullptr);
}

void TApplication::FormDestroying(TForm* form)
{
    if (FMainForm == form)
        FMainForm = nullptr;
}

void TApplication::ControlDestroying(TControl* control)
{
    if (FMouseControl == control)
        FMouseControl = nullptr;
}

// ---------------------------------------------------------------------------------------------------------

TScreen::TScreen() : TComponent(nullptr) {}

int TScreen::Width() const
{
    // Before the backend is initialized, the screen counts as 1024×768.
    return Backend::IsInitialized() ? Backend::ScreenGeometry().width() : 1024;
}

int TScreen::Height() const
{
    return Backend::IsInitialized() ? Backend::ScreenGeometry().height() : 768;
}

TRect TScreen::WorkAreaRect() const
{
    if (!Backend::IsInitialized())
        return Rect(0, 0, Width(), Height());
    const QRect area = Backend::WorkArea();
    return Bounds(area.x(), area.y(), area.width(), area.height());
}

int TScreen::PixelsPerInch() const
{
    return Backend::IsInitialized() ? Backend::LogicalDpi() : 96;
}

void TScreen::AddForm(TForm* form)
{
    FForms.push_back(form);
}

void TScreen::RemoveForm(TForm* form)
{
    // Erase-remove drops every copy of the form from the list.
    FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
    if (FFocusedForm == form)
        FFocusedForm = nullptr;
}

TPoint TMouse::CursorPos() const
{
    const QPoint position = Backend::CursorPos();
    return TPoint{position.x(), position.y()};
}

void TMouse::SetCursorPos(TPoint position)
{
    Backend::SetCursorPos(QPoint(position.X, position.Y));
}
