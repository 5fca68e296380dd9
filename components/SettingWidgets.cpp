/*
 * Draws three board-setting widgets: a two-pin jumper, a three-pin jumper and a DIP-switch block
 * for a hexadecimal base address. They share a base that has the subclass paint an upright picture
 * into one off-screen bitmap, turns it pixel by pixel into a second bitmap and copies that onto
 * the control. A widget whose PictureState returns a value keeps its turned picture and redraws
 * only when that state, the size, the orientation or the device scale changes. SetOrientation only
 * flags a width/height exchange, which Paint carries out after drawing. The address block derives
 * each switch's bit and knob end from the stored address, and painting and accessibility both use
 * those values.
 */
#include "components/SettingWidgets.h"

#include "components/RadioPanel.h"

#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <QStringList>

#include <algorithm>
#include <vector>

bool IsClassNamed(const QObject* object, const char* className)
{
    // A null object gives false, and qstricmp ignores letter case.
    return object && qstricmp(object->metaObject()->className(), className) == 0;
}

namespace {
bool IsVertical(TOrientationType orientation)
{
    // These two orientations run the picture sideways, so its width and height trade places on the
    // control.
    return orientation == otLeft || orientation == otRight;
}

// Where the upright pixel (x, y) of a w x h picture lands on the control.
TPoint TurnedPoint(TOrientationType orientation, int x, int y, int w, int h)
{
    // For w=4, h=2 and otLeft, the pixel (0,0) goes to (0,3) of an output h wide and w tall; with
    // otRight it goes to (1,0); with otDown it goes to (3,1).
    switch (orientation) {
    case otDown:
        return TPoint{w - 1 - x, h - 1 - y};
    case otLeft:
        return TPoint{y, w - 1 - x};
    case otRight:
        return TPoint{h - 1 - y, x};
    case otUp:
        break;
    }
    return TPoint{x, y};
}

// Every picture starts from the same pen and brush: the settings one paint leaves behind are undone.
class TPenAndBrushKeeper {
public:
    explicit TPenAndBrushKeeper(TCanvas& canvas) : FCanvas(canvas)
    {
        // Copies the canvas's current settings, which the destructor writes back; the canvas
        // reference must outlive the keeper.
        FPen.Assign(canvas.Pen());
        FBrush.Assign(canvas.Brush());
    }
    ~TPenAndBrushKeeper()
    {
        FCanvas.Pen()->Assign(&FPen);
        FCanvas.Brush()->Assign(&FBrush);
    }
    TPenAndBrushKeeper(const TPenAndBrushKeeper&) = delete;
    TPenAndBrushKeeper& operator=(const TPenAndBrushKeeper&) = delete;

private:
    TCanvas& FCanvas;
    TPen FPen;
    TBrush FBrush;
};
} // namespace

// ---------------------------------------------------------------------------------------------------------

TOrientedWidget::TOrientedWidget(TComponent* owner)
    : TGraphicControl(owner), FUpright(std::make_unique<TBitmap>()), FOutput(std::make_unique<TBitmap>())
{
}

TOrientedWidget::~TOrientedWidget() = default;

void TOrientedWidget::SetOrientation(TOrientationType orientation)
{
    // Setting the same orientation again neither flags an exchange nor repaints.
    if (orientation == FOrientation)
        return;
    // A turn there and back before the next paint leaves the size as it was.
    if (IsVertical(orientation) != IsVertical(FOrientation))
        FSizeExchangePending = !FSizeExchangePending;
    FOrientation = orientation;
    Invalidate();
}

TOrientedWidget::TPictureSize TOrientedWidget::UprightSize() const
{
    // A 61 x 102 control turned to otLeft gives a 102 x 61 upright picture.
    return IsVertical(FOrientation) ? TPictureSize{Height(), Width()} : TPictureSize{Width(), Height()};
}

void TOrientedWidget::Paint()
{
    const auto [w, h] = UprightSize();
    const int scale = Canvas()->DeviceScale();
    // Without a state the comparison below always fails, so such a widget redraws on every paint,
    // and FDrawnState becomes empty again.
    std::optional<TPictureState> state = PictureState();
    if (state)
        state->insert(state->end(), {w, h, scale, static_cast<int64_t>(FOrientation)});
    if (!state || state != FDrawnState) {
        // Drawn at the screen's device pixels, so that it stays sharp on a high-density screen.
        FUpright->SetDeviceScale(scale);
        FOutput->SetDeviceScale(scale);
        FUpright->SetSize(w, h);
        // An empty picture is not painted, but TurnUpright still runs so the output bitmap is
        // resized to match.
        if (w > 0 && h > 0) {
            TCanvas& canvas = *FUpright->Canvas();
            // Scoped to the PaintUpright call, so pen and brush are restored before the picture is
            // turned.
            TPenAndBrushKeeper keeper(canvas);
            PaintUpright(canvas, w, h);
        }
        TurnUpright();
        FDrawnState = std::move(state);
    }
    // The output drawn below already has the control's current outline; a pending exchange then
    // resizes the control, and the repaint that follows draws the picture in its new shape.
    ExchangeSizeIfPending();
    Canvas()->Draw(0, 0, FOutput.get());
    // Set only after the first paint, so a turn made before the control is shown just clears the
    // pending flag.
    FPaintedOnce = true;
}

void TOrientedWidget::TurnUpright()
{
    const bool vertical = IsVertical(FOrientation);
    // A sideways turn gives an output as wide as the upright picture is high.
    FOutput->SetSize(vertical ? FUpright->Height() : FUpright->Width(), vertical ? FUpright->Width() : FUpright->Height());
    // Pixel by pixel, at the bitmaps' device pixels.
    const int scale = FUpright->DeviceScale();
    const int w = FUpright->Width() * scale;
    const int h = FUpright->Height() * scale;
    // Row pointers for the whole output are gathered once, because a turned source row scatters
    // into every output row.
    std::vector<uint32_t*> outputRows(static_cast<size_t>(FOutput->Height() * scale));
    for (int row = 0; row < FOutput->Height() * scale; ++row)
        outputRows[static_cast<size_t>(row)] = FOutput->ScanLine(row);
    const TBitmap& upright = *FUpright;
    for (int y = 0; y < h; ++y) {
        const uint32_t* source = upright.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            const TPoint to = TurnedPoint(FOrientation, x, y, w, h);
            // Every upright pixel is written exactly once, to the place TurnedPoint gives it at
            // device-pixel size.
            outputRows[static_cast<size_t>(to.Y)][to.X] = source[x];
        }
    }
}

void TOrientedWidget::ExchangeSizeIfPending()
{
    if (!FSizeExchangePending)
        return;
    FSizeExchangePending = false;
    if (!FPaintedOnce)
        return;
    // The new size makes the parent paint the control again, now in its new shape.
    const int oldWidth = Width();
    const int oldHeight = Height();
    SetWidth(oldHeight);
    SetHeight(oldWidth);
}

// ---------------------------------------------------------------------------------------------------------

TJumperWidget::TJumperWidget(TComponent* owner) : TOrientedWidget(owner)
{
    // Without this flag a fast second press reaches Click as a click of its own.
    SetControlStyle(ControlStyle() & ~csDoubleClicks);
}

void TJumperWidget::SetBorderStyle(TBorderStyle style)
{
    SetAndRepaint(FBorderStyle, style == bsNone ? bsNone : bsSingle);
}

void TJumperWidget::DoAccessibleAction()
{
    // Click is virtual, so the tool's action toggles a TTwoJumper and moves a TThreeJumper's cap.
    Click();
}

TColor TJumperWidget::OutlineOf(TColor fill) const
{
    return FBorderStyle == bsSingle ? clBlack : fill;
}

void TJumperWidget::PaintBackground(TCanvas& canvas, int w, int h) const
{
    // The parent's colour is read at every paint, which is why jumpers return no PictureState and
    // are redrawn each time.
    const TColor background = IsClassNamed(Parent(), "TRadioPanel") ? Parent()->Color() : clBtnFace;
    canvas.Pen()->SetColor(background);
    canvas.Brush()->SetColor(background);
    canvas.Rectangle(0, 0, w, h);
}

// ---------------------------------------------------------------------------------------------------------

TTwoJumper::TTwoJumper(TComponent* owner) : TJumperWidget(owner)
{
    // Keeps the position and sets the default 34 x 18 size.
    SetBounds(Left(), Top(), 34, 18);
}

void TTwoJumper::Click()
{
    // The state changes before the panel is told and before the base Click, so both the panel and
    // the OnClick handler see the new state.
    SetClosed(!FClosed);
    if (IsClassNamed(Parent(), "TRadioPanel")) {
        auto* panel = qobject_cast<TRadioPanel*>(Parent());
        if (panel && panel->RadioEnabled())
            panel->SelectRadioJumper(this);
    }
    TJumperWidget::Click();
}

QString TTwoJumper::AccessibleName() const
{
    if (!Caption().isEmpty())
        return Caption();
    // With no caption, the name comes from a label found beside the jumper's bounds; without one
    // it falls back to a fixed word.
    const TCustomLabel* label = LabelBeside(*this, BoundsRect());
    return label ? label->AccessibleName() : QStringLiteral("Jumper");
}

TAccessibleRole TTwoJumper::AccessibleRole() const
{
    return TAccessibleRole::CheckBox;
}

TAccessibleState TTwoJumper::AccessibleState() const
{
    // asChecked is added only while the cap is on.
    return TJumperWidget::AccessibleState() | asCheckable | (FClosed ? asChecked : 0u);
}

TAccessibleAction TTwoJumper::AccessibleAction() const
{
    return TAccessibleAction::Toggle;
}

void TTwoJumper::PaintUpright(TCanvas& canvas, int w, int h)
{
    TPen& pen = *canvas.Pen();
    TBrush& brush = *canvas.Brush();
    PaintBackground(canvas, w, h);

    // Closed draws the cap edge to edge; open draws the rounded body inset one pixel, with corners
    // as round as half the height.
    if (FClosed) {
        // The cap covers the whole header.
        brush.SetColor(JumperColor());
        pen.SetColor(OutlineOf(JumperColor()));
        canvas.Rectangle(0, 0, w, h);
    } else {
        brush.SetColor(BaseColor());
        pen.SetColor(OutlineOf(BaseColor()));
        canvas.RoundRect(1, 1, w - 1, h - 1, Div(h, 2), Div(h, 2));
    }

    // Pins stand q + 1 pixels in from each end, for example w / 3.5 is about 9.7 for the default
    // width of 34. The radius is capped by a third of q and a quarter of h so that pins fit short
    // headers.
    const int q = RoundHalfEven(w / 3.5);
    const int a = q + 1;
    const int r = std::min(Div(q, 3), RoundHalfEven(h / 4.0));
    const int cy = Div(h, 2);
    pen.SetStyle(psClear);
    brush.SetColor(PinColor());
    canvas.Ellipse(a - r, cy - r, a + r, cy + r);
    canvas.Ellipse(w - a - r, cy - r, w - a + r, cy + r);
}

REGISTER_COMPONENT_CLASS(TTwoJumper);

// ---------------------------------------------------------------------------------------------------------

TThreeJumper::TThreeJumper(TComponent* owner) : TJumperWidget(owner)
{
    SetBounds(Left(), Top(), 43, 18);
}

void TThreeJumper::SetJumperState(TJumperState state)
{
    // An open cap is refused silently while AllowOpen is off.
    if (state == jsOpen && !FAllowOpen)
        return;
    SetAndRepaint(FJumperState, state);
}

void TThreeJumper::SetAllowOpen(bool allowOpen)
{
    if (allowOpen == FAllowOpen)
        return;
    FAllowOpen = allowOpen;
    // The forced move repaints through SetJumperState; Invalidate still runs when the cap stays
    // where it is.
    if (!FAllowOpen && FJumperState == jsOpen)
        SetJumperState(jsLeft);
    Invalidate();
}

void TThreeJumper::Click()
{
    switch (FJumperState) {
    case jsOpen:
        SetJumperState(jsLeft);
        break;
    case jsLeft:
        SetJumperState(jsRight);
        break;
    case jsRight:
        // From the right position the cap goes to open only when that is allowed, and otherwise
        // wraps to left.
        SetJumperState(FAllowOpen ? jsOpen : jsLeft);
        break;
    }
    TJumperWidget::Click();
}

QString TThreeJumper::AccessibleName() const
{
    if (FJumperState == jsOpen)
        return QStringLiteral("Three-pin jumper, open");
    // The cap bridges the middle pin and the pin at one end of the upright picture, which the label the
    // parent shows at that end names. Without such a label, the end is told by where the picture turns
    // it on the screen (otDown: right, otLeft: bottom, otRight: top).
    const bool leftEnd = FJumperState == jsLeft;
    const auto [w, h] = UprightSize();
    // The end pin at half height, turned onto the control: with otLeft, x = 0 lands at (y, w - 1),
    // the bottom edge.
    const TPoint end = TurnedPoint(Orientation(), leftEnd ? 0 : w - 1, Div(h, 2), w, h);
    // A 1 x 1 rectangle at that pixel, in the parent's coordinates, finds the label beside that
    // end.
    if (const TCustomLabel* label = LabelBeside(*this, Bounds(Left() + end.X, Top() + end.Y, 1, 1)))
        return QStringLiteral("Three-pin jumper, cap on ") + label->AccessibleName();
    static constexpr const char* leftCap[] = {"left", "right", "lower", "upper"};
    static constexpr const char* rightCap[] = {"right", "left", "upper", "lower"};
    // The enum's integer value indexes both arrays, so their entries must follow the order of the
    // TOrientationType values.
    const auto side = static_cast<size_t>(Orientation());
    return QStringLiteral("Three-pin jumper, cap on the %1 two pins")
        .arg(QLatin1String(leftEnd ? leftCap[side] : rightCap[side]));
}

TAccessibleRole TThreeJumper::AccessibleRole() const
{
    return TAccessibleRole::Button;
}

TAccessibleAction TThreeJumper::AccessibleAction() const
{
    return TAccessibleAction::Press;
}

void TThreeJumper::PaintUpright(TCanvas& canvas, int w, int h)
{
    TPen& pen = *canvas.Pen();
    TBrush& brush = *canvas.Brush();
    PaintBackground(canvas, w, h);

    // The 2 subtracted leaves out the body's one-pixel inset on each side.
    const int q = RoundHalfEven((w - 2) / 4.5);
    const int a = q + 1;
    const int r = std::min(Div(q, 3), RoundHalfEven((h - 2) / 4.0));
    const int cy = Div(h, 2);
    const int cx = Div(w, 2);
    // d measures from an outer pin to one past the middle pin; the cap reaches half of it beyond
    // the centre, so it covers the middle pin and runs to its own edge.
    const int d = cx - a + 2;

    brush.SetColor(BaseColor());
    pen.SetColor(OutlineOf(BaseColor()));
    canvas.RoundRect(1, 1, w - 1, h - 1, Div(h, 2), Div(h, 2));

    // The cap runs over the whole height and out to the edge on its side, outlined whatever the border.
    pen.SetColor(clBlack);
    brush.SetColor(JumperColor());
    // jsOpen draws no cap.
    if (FJumperState == jsLeft)
        canvas.Rectangle(0, 0, cx + Div(d, 2), h);
    else if (FJumperState == jsRight)
        canvas.Rectangle(cx - Div(d, 2), 0, w, h);

    pen.SetStyle(psClear);
    brush.SetColor(PinColor());
    canvas.Ellipse(a - r, cy - r, a + r, cy + r);
    canvas.Ellipse(cx - r, cy - r, cx + r, cy + r);
    canvas.Ellipse(w - a - r, cy - r, w - a + r, cy + r);
}

REGISTER_COMPONENT_CLASS(TThreeJumper);

// ---------------------------------------------------------------------------------------------------------

namespace {
// The label font: 8 points at the screen's resolution.
int LabelFontHeight()
{
    // At 96 pixels per inch, 8 * 96 / 72 is about 10.7 pixels.
    return RoundHalfEven(8.0 * Screen->PixelsPerInch() / 72.0);
}

// Slots start below the row where "ON" is written.
constexpr int SlotTop = 13;
// Eight hex digits fill the 32 bits of the address, so the shifts below cannot lose bits.
constexpr int MaxSignificantDigits = 8;

// Where the slots of n switches lie across an upright picture w pixels wide.
struct TSwitchSlots {
    int SlotWidth = 0;
    int Offset = 0;
    int Pitch = 0;

    TSwitchSlots(int w, int n)
        : SlotWidth(Div(w - 3, n + 1)), Offset(Div(w - 3 - n * SlotWidth, n) + 1), Pitch(SlotWidth + Offset - 1)
    {
    }
    int Left(int j) const { return Offset + j * Pitch; }
};

// The bottom of the body, above the strip with the address lines, in an upright picture h pixels high.
int BodyBottom(int h)
{
    // Two label rows, the letter and the bit number, lie below the body.
    return h - 2 * LabelFontHeight() - 1;
}
} // namespace

TBaseAddress::TBaseAddress(TComponent* owner) : TOrientedWidget(owner)
{
    // Keeps the position and sets the default 102 x 61 size.
    SetBounds(Left(), Top(), 102, 61);
}

void TBaseAddress::SetNumSwitches(uint8_t count)
{
    // A count of 0 becomes 1 and anything above 10 becomes 10.
    SetAndRepaint(FNumSwitches, std::clamp(count, MinSwitches, MaxSwitches));
}

void TBaseAddress::SetBaseAddressStr(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        char16_t u = c.unicode();
        // Lower-case letters are folded up and every other non-hex character is dropped, so
        // "0x200" keeps "0200".
        if (u >= u'a' && u <= u'z')
            u = static_cast<char16_t>(u - u'a' + u'A');
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F'))
            digits.append(QChar(u));
    }
    if (digits.isEmpty())
        return;

    qsizetype first = 0;
    // Leading zeros are skipped before counting, so a long zero-padded text still passes.
    while (first < digits.size() && digits[first] == u'0')
        ++first;
    if (digits.size() - first > MaxSignificantDigits)
        throw EConvertError(QStringLiteral("'$%1' is not a valid integer value").arg(digits));
    uint32_t number = 0;
    for (qsizetype i = first; i < digits.size(); ++i) {
        const char16_t u = digits[i].unicode();
        // "3F0" builds up as 0x3, 0x3F, then 0x3F0.
        number = (number << 4) | static_cast<uint32_t>(u <= u'9' ? u - u'0' : u - u'A' + 10);
    }

    // With 7 switches the mask is 0x3F8, so 0x3F7 is stored as 0x3F0.
    const uint32_t address = number & SwitchMask();
    // An unchanged address leaves the text alone as well, so BaseAddressStr stays in its canonical
    // form.
    if (address == FAddress)
        return;
    FAddress = address;
    // Upper-case hex with no leading zeros; address 0 gives "0".
    FBaseAddressStr = QString::number(address, 16).toUpper();
    Invalidate();
}

uint32_t TBaseAddress::SwitchMask() const
{
    uint32_t mask = 0;
    for (int j = 0; j < FNumSwitches; ++j)
        mask |= 1u << (9 - j);
    return mask;
}

int TBaseAddress::BitOfSwitch(int j) const
{
    // With 7 switches, j = 0 is bit 9 when LeftToRight is set and bit 3 when it is not.
    return FLeftToRight ? 9 - j : 10 - FNumSwitches + j;
}

bool TBaseAddress::KnobAtOnEnd(int j) const
{
    const bool bitSet = (FAddress >> BitOfSwitch(j)) & 1u;
    // With OnIsOne false, a 0 bit puts the knob at the ON end.
    return bitSet == FOnIsOne;
}

QString TBaseAddress::AccessibleName() const
{
    return QStringLiteral("Address switch, ") + FBaseAddressStr;
}

QString TBaseAddress::AccessibleDescription() const
{
    QStringList switches;
    for (int j = 0; j < FNumSwitches; ++j)
        switches << QStringLiteral("A%1 %2").arg(BitOfSwitch(j)).arg(QLatin1String(KnobAtOnEnd(j) ? "on" : "off"));
    return switches.join(QStringLiteral(", "));
}

std::vector<TAccessibleChild> TBaseAddress::AccessibleParts() const
{
    const auto [w, h] = UprightSize();
    const TSwitchSlots slotsAcross(w, FNumSwitches);
    // SlotTop and this bottom must stay in step with PaintUpright, or the reported boxes miss the
    // drawn slots.
    const int slotBottom = BodyBottom(h) - 3;
    std::vector<TAccessibleChild> parts;
    for (int j = 0; j < FNumSwitches; ++j) {
        // The slot as the picture turns it onto the control.
        const int x = slotsAcross.Left(j);
        const TPoint a = TurnedPoint(Orientation(), x, SlotTop, w, h);
        // The minus ones turn the drawing's exclusive right and bottom into the last pixels, and
        // normalized() reorders the corners because turning can swap them.
        const TPoint b = TurnedPoint(Orientation(), x + slotsAcross.SlotWidth - 1, slotBottom - 1, w, h);
        const QRect slot = QRect(QPoint(a.X, a.Y), QPoint(b.X, b.Y)).normalized();
        const bool on = KnobAtOnEnd(j);
        TAccessibleChild part;
        part.Control = this;
        part.Name = QStringLiteral("A%1").arg(BitOfSwitch(j));
        part.Description = on ? QStringLiteral("ON") : QStringLiteral("off");
        part.Role = TAccessibleRole::CheckBox;
        // asReadOnly: clicking a switch changes nothing; only the address property sets it.
        part.State = AccessibleState() | asCheckable | asReadOnly | (on ? asChecked : 0u);
        part.Box = slot;
        parts.push_back(std::move(part));
    }
    return parts;
}

void TBaseAddress::PaintUpright(TCanvas& canvas, int w, int h)
{
    TPen& pen = *canvas.Pen();
    TBrush& brush = *canvas.Brush();
    TFont& font = *canvas.Font();
    const int fh = LabelFontHeight();

    // The body above, the strip with the address lines below it.
    const int bodyBottom = BodyBottom(h);
    const int slotBottom = bodyBottom - 3;
    // bodyBottom - 16 is the slot height, slotBottom - SlotTop, so each knob fills 85 percent of
    // half a slot.
    const int halfSlot = Div(bodyBottom - 16, 2);
    const int knobLength = Div(85 * halfSlot, 100);
    pen.SetColor(clBlack);
    brush.SetColor(clBlack);
    canvas.Rectangle(0, 0, w, bodyBottom);
    brush.SetColor(clGreen);
    canvas.FillRect(Rect(0, bodyBottom, w, h));

    // The font is set at every paint because the keeper restores only pen and brush.
    font.SetName(QStringLiteral("MS Sans Serif"));
    font.SetHeight(-fh);
    font.SetColor(clWhite);
    brush.SetStyle(bsClear);
    // "ON" at the top marks the top of each slot as the ON end, where KnobAtOnEnd's knobs are
    // drawn.
    canvas.TextOut(0, 0, QStringLiteral("ON"));

    const int n = FNumSwitches;
    const TSwitchSlots slotsAcross(w, n);
    const int slotWidth = slotsAcross.SlotWidth;
    brush.SetColor(clGray);
    for (int j = 0; j < n; ++j) {
        const int x = slotsAcross.Left(j);
        canvas.Rectangle(x, SlotTop, x + slotWidth, slotBottom);
    }

    // The labels name the address bit each knob shows, whichever way the switches count.
    const int letterWidth = canvas.TextWidth(QStringLiteral("A"));
    for (int j = 0; j < n; ++j) {
        const int x = slotsAcross.Left(j);
        // Centres the letter in its slot; the bit number goes in the row below.
        const int labelX = x + Div(slotWidth, 2) - Div(letterWidth, 2);
        brush.SetStyle(bsClear);
        canvas.TextOut(labelX, bodyBottom, QStringLiteral("A"));
        canvas.TextOut(labelX, bodyBottom + fh - 1, QString::number(BitOfSwitch(j)));
        brush.SetColor(FSwitchColor);
        if (KnobAtOnEnd(j))
            canvas.Rectangle(x, SlotTop, x + slotWidth, SlotTop + knobLength);
        else
            canvas.Rectangle(x, slotBottom - knobLength, x + slotWidth, slotBottom);
    }
}

std::optional<TOrientedWidget::TPictureState> TBaseAddress::PictureState() const
{
    // The body, slots and strip cover the whole picture, so nothing of the parent shows through.
    return TPictureState{FSwitchColor, FOnIsOne, FLeftToRight, FNumSwitches, FAddress, LabelFontHeight()};
}

REGISTER_COMPONENT_CLASS(TBaseAddress);
