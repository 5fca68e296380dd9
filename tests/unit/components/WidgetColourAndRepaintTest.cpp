// The colours a widget is given are the colours it paints, and each setter asks for a repaint exactly
// when its value changes.

#include "WidgetPainting.h"

#include "components/SettingWidgets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
constexpr TColor Background = PanelBench::PanelColor;
// Colours no default uses, each different in every channel.
constexpr TColor Body = 0x204080;
constexpr TColor Pins = 0x80C0E0;
constexpr TColor Cap = 0x6030A0;
constexpr TColor Knobs = 0x40C0A8;

// ---------------------------------------------------------------------------------------------------------
// Colours. The boxes are those of the default frames (see the picture tests): a 34 x 18 two-pin jumper
// with its open body (1, 1, 33, 17) and pins (8, 6, 14, 12), (20, 6, 26, 12); a 43 x 18 three-pin jumper
// with pins (7, 6, 13, 12), (18, 6, 24, 12), (30, 6, 36, 12) and its left cap (0, 0, 27, 18); a 102 x 61
// switch block at address 0 with its knobs at the ON end, knob j at (3 + 14 j, 13, 15 + 14 j, 22).

template <typename Jumper>
Jumper* ColouredJumper(PanelBench& bench, int width, int height, TBorderStyle border)
{
    auto* jumper = bench.Add<Jumper>(width, height);
    jumper->SetBaseColor(Body);
    jumper->SetPinColor(Pins);
    jumper->SetJumperColor(Cap);
    jumper->SetBorderStyle(border);
    return jumper;
}

TEST(WidgetColours, TwoPinJumperPaintsItsBodyPinsAndCapInTheColoursGiven)
{
    PanelBench bench;
    auto* open = ColouredJumper<TTwoJumper>(bench, 34, 18, bsNone);
    TProbes probes = EdgeProbes(Rect(1, 1, 33, 17), Body);
    Append(probes, {{17, 9, Body}, {4, 9, Body}, {1, 1, Background}});
    Append(probes, DiscProbes(Rect(8, 6, 14, 12), Pins, Body));
    Append(probes, DiscProbes(Rect(20, 6, 26, 12), Pins, Body));
    ExpectProbes(bench.Paint(), *open, probes);

    open->SetClosed(true);
    probes = EdgeProbes(Rect(0, 0, 34, 18), Cap);
    Append(probes, {{0, 0, Cap}, {17, 9, Cap}, {30, 15, Cap}});
    Append(probes, DiscProbes(Rect(8, 6, 14, 12), Pins, Cap));
    Append(probes, DiscProbes(Rect(20, 6, 26, 12), Pins, Cap));
    ExpectProbes(bench.Paint(), *open, probes);
}

TEST(WidgetColours, ThreePinJumperPaintsItsBodyPinsAndCapInTheColoursGiven)
{
    PanelBench bench;
    auto* jumper = ColouredJumper<TThreeJumper>(bench, 43, 18, bsSingle);
    jumper->SetJumperState(jsLeft);
    TProbes probes = {{14, 9, Cap}, {25, 9, Cap}, {3, 3, Cap}, {0, 0, clBlack}};
    Append(probes, {{27, 9, Body}, {35, 1, clBlack}, {35, 0, Background}});
    Append(probes, DiscProbes(Rect(7, 6, 13, 12), Pins, Cap));
    Append(probes, DiscProbes(Rect(18, 6, 24, 12), Pins, Cap));
    Append(probes, DiscProbes(Rect(30, 6, 36, 12), Pins, Body));
    ExpectProbes(bench.Paint(), *jumper, probes);
}

TEST(WidgetColours, SwitchBlockPaintsItsKnobsInTheSwitchColour)
{
    PanelBench bench;
    auto* block = bench.Add<TBaseAddress>(102, 61);
    block->SetSwitchColor(Knobs);
    TProbes probes;
    for (int j = 0; j < 7; ++j) {
        const TRect knob = Rect(3 + 14 * j, 13, 15 + 14 * j, 22);
        Append(probes, EdgeProbes(knob, clBlack));
        probes.push_back({9 + 14 * j, 17, Knobs});
        // The far end of the slot stays grey.
        probes.push_back({9 + 14 * j, 30, clGray});
    }
    ExpectProbes(bench.Paint(), *block, probes);
}

// ---------------------------------------------------------------------------------------------------------
// Repaints. A widget that counts the repaints it asks for; it adds no run-time type information, so its
// class name stays that of the widget.

template <typename Widget>
class TCounting : public Widget {
public:
    using Widget::Widget;
    void Invalidate() override
    {
        ++Requests;
        Widget::Invalidate();
    }
    void Repaint() override
    {
        ++Requests;
        Widget::Repaint();
    }
    int Requests = 0;
};

// One setter: `keep` gives the value the widget already has (or one the setter turns into it), `change`
// a different one. Both start from the widget as created.
template <typename Widget>
struct SetterCase {
    std::string Name;
    std::function<void(TCounting<Widget>&)> Keep;
    std::function<void(TCounting<Widget>&)> Change;
};

template <typename Widget>
void ExpectRepaintsOnlyOnChange(const std::vector<SetterCase<Widget>>& cases)
{
    for (const SetterCase<Widget>& c : cases) {
        SCOPED_TRACE(c.Name);
        PanelBench bench;
        auto* widget = bench.Add<TCounting<Widget>>(60, 30);
        widget->Requests = 0;
        c.Keep(*widget);
        EXPECT_EQ(widget->Requests, 0) << "a repaint for the value it had";
        c.Change(*widget);
        EXPECT_GE(widget->Requests, 1) << "no repaint for a new value";
        widget->Requests = 0;
        c.Change(*widget);
        EXPECT_EQ(widget->Requests, 0) << "a repaint for the value it had just been given";
    }
}

TEST(WidgetRepaints, TwoPinJumperSettersRepaintOnlyOnChange)
{
    using W = TTwoJumper;
    ExpectRepaintsOnlyOnChange<W>({
        {"Closed", [](W& w) { w.SetClosed(false); }, [](W& w) { w.SetClosed(true); }},
        {"BaseColor", [](W& w) { w.SetBaseColor(clGray); }, [](W& w) { w.SetBaseColor(Body); }},
        {"PinColor", [](W& w) { w.SetPinColor(clYellow); }, [](W& w) { w.SetPinColor(Pins); }},
        {"JumperColor", [](W& w) { w.SetJumperColor(clMaroon); }, [](W& w) { w.SetJumperColor(Cap); }},
        // Any border but none is taken as single.
        {"BorderStyle", [](W& w) { w.SetBorderStyle(bsSizeable); }, [](W& w) { w.SetBorderStyle(bsNone); }},
        {"Orientation", [](W& w) { w.SetOrientation(otUp); }, [](W& w) { w.SetOrientation(otDown); }},
    });
}

TEST(WidgetRepaints, ThreePinJumperSettersRepaintOnlyOnChange)
{
    using W = TThreeJumper;
    ExpectRepaintsOnlyOnChange<W>({
        {"JumperState", [](W& w) { w.SetJumperState(jsOpen); }, [](W& w) { w.SetJumperState(jsRight); }},
        {"AllowOpen", [](W& w) { w.SetAllowOpen(true); }, [](W& w) { w.SetAllowOpen(false); }},
        // Open is refused while not allowed: the cap stays where it is.
        {"RefusedOpen",
         [](TCounting<W>& w) {
             w.SetAllowOpen(false);
             w.Requests = 0;
             w.SetJumperState(jsOpen);
         },
         [](W& w) { w.SetJumperState(jsRight); }},
        {"BaseColor", [](W& w) { w.SetBaseColor(clGray); }, [](W& w) { w.SetBaseColor(Body); }},
        {"PinColor", [](W& w) { w.SetPinColor(clYellow); }, [](W& w) { w.SetPinColor(Pins); }},
        {"JumperColor", [](W& w) { w.SetJumperColor(clMaroon); }, [](W& w) { w.SetJumperColor(Cap); }},
        {"BorderStyle", [](W& w) { w.SetBorderStyle(bsSingle); }, [](W& w) { w.SetBorderStyle(bsNone); }},
        {"Orientation", [](W& w) { w.SetOrientation(otUp); }, [](W& w) { w.SetOrientation(otLeft); }},
    });
}

TEST(WidgetRepaints, SwitchBlockSettersRepaintOnlyOnChange)
{
    using W = TBaseAddress;
    ExpectRepaintsOnlyOnChange<W>({
        {"SwitchColor", [](W& w) { w.SetSwitchColor(clWhite); }, [](W& w) { w.SetSwitchColor(Knobs); }},
        {"OnIsOne", [](W& w) { w.SetOnIsOne(false); }, [](W& w) { w.SetOnIsOne(true); }},
        {"LeftToRight", [](W& w) { w.SetLeftToRight(false); }, [](W& w) { w.SetLeftToRight(true); }},
        {"NumSwitches", [](W& w) { w.SetNumSwitches(7); }, [](W& w) { w.SetNumSwitches(4); }},
        // Beyond the limits the count is kept at them.
        {"NumSwitchesAboveTen",
         [](TCounting<W>& w) {
             w.SetNumSwitches(10);
             w.Requests = 0;
             w.SetNumSwitches(200);
         },
         [](W& w) { w.SetNumSwitches(0); }},
        // Leading zeros, other characters and bits no switch sets leave the value as it is.
        {"BaseAddressStr", [](W& w) { w.SetBaseAddressStr(QStringLiteral("0x00")); },
         [](W& w) { w.SetBaseAddressStr(QStringLiteral("300")); }},
        {"BaseAddressStrMaskedBits", [](W& w) { w.SetBaseAddressStr(QStringLiteral("7")); },
         [](W& w) { w.SetBaseAddressStr(QStringLiteral("3F8")); }},
        {"Orientation", [](W& w) { w.SetOrientation(otUp); }, [](W& w) { w.SetOrientation(otRight); }},
    });
}

} // namespace
