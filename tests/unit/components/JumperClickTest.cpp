/*
 * Tests that mouse clicks on two-pin and three-pin jumpers move their caps and fire OnClick only
 * after the change, and that setting their properties from code fires no event. It also tests that
 * a panel with RadioEnabled keeps one two-pin jumper closed among its siblings and reports that
 * through OnRadioChange. Clicks are simulated by sending button messages to the control's parent
 * at a point inside the control. An EventLog gathers "event:sender" entries in firing order, so
 * tests compare whole sequences. PanelBench places widgets at given sizes and positions and paints
 * the panel for image comparison.
 */
#include "WidgetPainting.h"

#include "components/RadioPanel.h"
#include "components/SettingWidgets.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>

namespace {
// A press and a release of the left button over a control, delivered to its parent as the window
// delivers them; a double click arrives as a second press reported as WM_LBUTTONDBLCLK.
void Click(TControl& control)
{
    // The point sits two pixels in from the control's top-left corner, as given by Left and Top,
    // and goes to Parent(), so the control must already have a parent.
    const intptr_t at = MakePointParam(control.Left() + 2, control.Top() + 2);
    control.Parent()->Perform(WM_LBUTTONDOWN, ssLeft, at);
    control.Parent()->Perform(WM_LBUTTONUP, 0, at);
}

// Sends press, release, double-click press, release; the tests expect this to count as two
// separate clicks on the jumper.
void DoubleClick(TControl& control)
{
    const intptr_t at = MakePointParam(control.Left() + 2, control.Top() + 2);
    control.Parent()->Perform(WM_LBUTTONDOWN, ssLeft, at);
    control.Parent()->Perform(WM_LBUTTONUP, 0, at);
    control.Parent()->Perform(WM_LBUTTONDBLCLK, ssLeft, at);
    control.Parent()->Perform(WM_LBUTTONUP, 0, at);
}

// Records the events of a test in the order they fire.
class EventLog : public QObject {
public:
    // The handler appends the event name, a colon and the sender's objectName, e.g. "Click:J"; a
    // sender with no name gives just "Click:".
    TNotifyEvent Recorder(const QString& event)
    {
        return TNotifyEvent(this, [this, event](TObject* sender) { Entries.append(event + ':' + sender->objectName()); },
                            static_cast<uintptr_t>(qHash(event)));
    }
    // Tests compare this whole list, so both the order and the count of events matter.
    QStringList Entries;
};

// A jumper named for the log, which shows senders by name.
template <typename Jumper>
Jumper* Named(Jumper* jumper, const char* name)
{
    // Returns the same pointer so it can wrap bench.Add directly.
    jumper->SetName(QString::fromLatin1(name));
    return jumper;
}

// ---------------------------------------------------------------------------------------------------------

TEST(TwoJumperClick, TogglesTheCapThenFiresOnClick)
{
    PanelBench bench;
    EventLog log;
    auto* jumper = Named(bench.Add<TTwoJumper>(34, 18), "J");
    bool closedSeenByHandler = false;
    // The handler reads Closed when it is called, so a true value proves the toggle happened
    // before OnClick.
    jumper->OnClick = TNotifyEvent(&log, [&](TObject*) { closedSeenByHandler = jumper->Closed(); }, 1);
    Click(*jumper);
    EXPECT_TRUE(jumper->Closed());
    EXPECT_TRUE(closedSeenByHandler) << "OnClick runs after the change";
    Click(*jumper);
    EXPECT_FALSE(jumper->Closed());
}

// The board is set by clicking quickly: a second click within the double-click time toggles again.
TEST(TwoJumperClick, AFastSecondClickCountsAsAClick)
{
    PanelBench bench;
    EventLog log;
    auto* jumper = Named(bench.Add<TTwoJumper>(34, 18), "J");
    jumper->OnClick = log.Recorder(QStringLiteral("Click"));
    // Two toggles from the default open state: closed, then open again, with one Click entry each.
    DoubleClick(*jumper);
    EXPECT_FALSE(jumper->Closed()) << "toggled twice";
    EXPECT_EQ(log.Entries, QStringList({QStringLiteral("Click:J"), QStringLiteral("Click:J")}));
}

TEST(TwoJumperClick, ADisabledJumperIgnoresClicks)
{
    PanelBench bench;
    auto* jumper = bench.Add<TTwoJumper>(34, 18);
    jumper->SetEnabled(false);
    Click(*jumper);
    // A jumper starts open, so this stays false only if the click was ignored.
    EXPECT_FALSE(jumper->Closed());
}

TEST(WidgetProperties, SettingFromCodeFiresNoEvent)
{
    PanelBench bench;
    EventLog log;
    auto* two = bench.Add<TTwoJumper>(34, 18);
    auto* three = bench.Add<TThreeJumper>(43, 18, otUp, 60, 20);
    two->OnClick = log.Recorder(QStringLiteral("Two"));
    three->OnClick = log.Recorder(QStringLiteral("Three"));
    bench.Panel->SetRadioEnabled(true);
    bench.Panel->OnRadioChange = log.Recorder(QStringLiteral("Radio"));
    // With RadioEnabled on, a selection pass would also show up as a Radio entry, so an empty log
    // covers the panel too.
    two->SetClosed(true);
    three->SetJumperState(jsRight);
    three->SetAllowOpen(false);
    EXPECT_TRUE(log.Entries.isEmpty()) << log.Entries.join(' ').toStdString();
}

// ---------------------------------------------------------------------------------------------------------

TEST(ThreeJumperClick, MovesTheCapOpenLeftRightOpen)
{
    PanelBench bench;
    EventLog log;
    auto* jumper = Named(bench.Add<TThreeJumper>(43, 18), "B");
    TJumperState seen = jsOpen;
    TObject* sender = nullptr;
    jumper->OnClick = TNotifyEvent(&log, [&](TObject* clicked) {
        seen = jumper->JumperState();
        sender = clicked;
    }, 1);
    // Starting from the default jsOpen, each click moves the cap one step: left, right, then back
    // to open.
    for (TJumperState expected : {jsLeft, jsRight, jsOpen}) {
        // Cleared on each pass so every check proves the handler ran for that particular click.
        sender = nullptr;
        Click(*jumper);
        EXPECT_EQ(jumper->JumperState(), expected);
        EXPECT_EQ(seen, expected) << "OnClick runs after the move";
        EXPECT_EQ(sender, jumper) << "the jumper is the click's sender";
    }
}

TEST(ThreeJumperClick, WithoutOpenGoesLeftRightLeft)
{
    PanelBench bench;
    auto* jumper = bench.Add<TThreeJumper>(43, 18);
    // Set to the right before open is disallowed, showing that a closed cap keeps its side.
    jumper->SetJumperState(jsRight);
    jumper->SetAllowOpen(false);
    EXPECT_EQ(jumper->JumperState(), jsRight) << "a closed cap stays where it is";
    Click(*jumper);
    EXPECT_EQ(jumper->JumperState(), jsLeft);
    Click(*jumper);
    EXPECT_EQ(jumper->JumperState(), jsRight);
    // Two moves from the right: left, then right again.
    DoubleClick(*jumper);
    EXPECT_EQ(jumper->JumperState(), jsRight) << "two moves: left, right";
}

TEST(ThreeJumperState, OpenIsRefusedWhileNotAllowed)
{
    PanelBench bench;
    auto* jumper = bench.Add<TThreeJumper>(43, 18);
    jumper->SetAllowOpen(false);
    // The default is jsOpen, so disallowing open has to move the cap somewhere, and it goes left.
    EXPECT_EQ(jumper->JumperState(), jsLeft) << "turning AllowOpen off moves an open cap left";
    const QImage before = bench.Paint();
    jumper->SetJumperState(jsOpen);
    EXPECT_EQ(jumper->JumperState(), jsLeft);
    // Identical pixels show the refused request left nothing changed on screen.
    EXPECT_TRUE(bench.Paint() == before);
    jumper->SetAllowOpen(true);
    jumper->SetJumperState(jsOpen);
    EXPECT_EQ(jumper->JumperState(), jsOpen);
}

// A description stores JumperState before AllowOpen: a stored AllowOpen False over the default jsOpen
// ends on the left.
TEST(ThreeJumperState, StoredOrderEndsOnTheLeft)
{
    TThreeJumper jumper(nullptr);
    // setProperty returns true only if the name is a declared property, so this also checks that
    // both are exposed to the property system.
    ASSERT_TRUE(jumper.setProperty("JumperState", QVariant::fromValue(jsOpen)));
    ASSERT_TRUE(jumper.setProperty("AllowOpen", false));
    EXPECT_EQ(jumper.JumperState(), jsLeft);
}

// ---------------------------------------------------------------------------------------------------------
// The radio selection of a panel with RadioEnabled: the clicked two-pin jumper ends closed, its sibling
// two-pin jumpers open, and OnRadioChange reports a change inside the selection.

class RadioSelection : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test in this fixture begins with radio selection on, its changes logged, and all
        // three jumpers open.
        bench.Panel->SetRadioEnabled(true);
        bench.Panel->OnRadioChange = log.Recorder(QStringLiteral("Radio"));
        for (int i = 0; i < 3; ++i) {
            // Jumpers sit 40 pixels apart at y 20 while each is 34 wide, so a click at one's
            // corner never lands on another.
            jumpers[i] = Named(bench.Add<TTwoJumper>(34, 18, otUp, 10 + 40 * i, 20), Names[i]);
            jumpers[i]->OnClick = log.Recorder(QStringLiteral("Click"));
        }
    }

    std::vector<bool> States() const
    {
        return {jumpers[0]->Closed(), jumpers[1]->Closed(), jumpers[2]->Closed()};
    }

    static constexpr const char* Names[3] = {"J1", "J2", "J3"};
    PanelBench bench;
    EventLog log;
    TTwoJumper* jumpers[3] = {};
};

TEST_F(RadioSelection, ClickingAnotherJumperMovesTheSelection)
{
    jumpers[1]->SetClosed(true);
    // J2 opens and J3 closes.
    Click(*jumpers[2]);
    EXPECT_EQ(States(), std::vector<bool>({false, false, true}));
    // Radio comes before Click, so the selection runs before OnClick is fired.
    EXPECT_EQ(log.Entries, QStringList({QStringLiteral("Radio:J3"), QStringLiteral("Click:J3")}));
    // Clicked again, the closed jumper opens and the selection closes it again: that is a change too.
    Click(*jumpers[2]);
    EXPECT_EQ(States(), std::vector<bool>({false, false, true}));
    // One Radio:J3 from the first click and one from this one.
    EXPECT_EQ(log.Entries.count(QStringLiteral("Radio:J3")), 2);
    EXPECT_EQ(log.Entries.last(), QStringLiteral("Click:J3"));
}

TEST_F(RadioSelection, ClickingTheClosedJumperKeepsItClosed)
{
    jumpers[0]->SetClosed(true);
    jumpers[2]->SetClosed(true);
    // J1 toggles open, the selection closes it again and opens J3; opening J3 counts as a change,
    // so Radio:J1 is logged.
    Click(*jumpers[0]);
    EXPECT_EQ(States(), std::vector<bool>({true, false, false}));
    EXPECT_EQ(log.Entries, QStringList({QStringLiteral("Radio:J1"), QStringLiteral("Click:J1")}));
}

TEST_F(RadioSelection, ClosingTheOnlyClosedJumperChangesNothingElse)
{
    // Nothing else was closed, so the selection has nothing to open and logs no Radio entry.
    Click(*jumpers[1]);
    EXPECT_EQ(States(), std::vector<bool>({false, true, false}));
    EXPECT_EQ(log.Entries, QStringList({QStringLiteral("Click:J2")})) << "no change inside the selection";
}

TEST_F(RadioSelection, LeavesOtherWidgetsOfThePanelAlone)
{
    // Placed at y 60, below the row of two-pin jumpers, so clicks on them cannot reach it.
    auto* threePin = bench.Add<TThreeJumper>(43, 18, otUp, 10, 60);
    threePin->SetJumperState(jsRight);
    jumpers[0]->SetClosed(true);
    Click(*jumpers[1]);
    EXPECT_EQ(States(), std::vector<bool>({false, true, false}));
    EXPECT_EQ(threePin->JumperState(), jsRight);
}

TEST_F(RadioSelection, APanelWithoutRadioEnabledLetsJumpersToggleAlone)
{
    // With selection off, each click just toggles its own jumper, so two can be closed at once.
    bench.Panel->SetRadioEnabled(false);
    Click(*jumpers[0]);
    Click(*jumpers[2]);
    EXPECT_EQ(States(), std::vector<bool>({true, false, true}));
    Click(*jumpers[2]);
    EXPECT_EQ(States(), std::vector<bool>({true, false, false}));
    EXPECT_EQ(log.Entries.filter(QStringLiteral("Radio")).size(), 0);
}

TEST_F(RadioSelection, SelectingDirectlyReportsOnlyRealChanges)
{
    jumpers[2]->SetClosed(true);
    // J3 is already the only closed jumper, so selecting it changes nothing and logs nothing.
    bench.Panel->SelectRadioJumper(jumpers[2]);
    EXPECT_TRUE(log.Entries.isEmpty());
    // Closes J1 and opens J3; a direct selection logs a Radio entry but no Click, since no click
    // took place.
    bench.Panel->SelectRadioJumper(jumpers[0]);
    EXPECT_EQ(States(), std::vector<bool>({true, false, false}));
    EXPECT_EQ(log.Entries, QStringList({QStringLiteral("Radio:J1")}));
}

// A class derived from the option panel is not an option panel to the jumpers.
class TDerivedRadioPanel : public TRadioPanel {
    Q_OBJECT
public:
    using TRadioPanel::TRadioPanel;
};

class TDerivedTwoJumper : public TTwoJumper {
    Q_OBJECT
public:
    using TTwoJumper::TTwoJumper;
};

TEST(RadioSelectionByName, ADerivedPanelSelectsNothing)
{
    TDerivedRadioPanel panel(nullptr);
    EventLog log;
    panel.SetRadioEnabled(true);
    panel.OnRadioChange = log.Recorder(QStringLiteral("Radio"));
    // Each jumper gets the panel in its constructor and then through SetParent, since Click sends
    // its messages to Parent().
    auto* first = new TTwoJumper(&panel);
    auto* second = new TTwoJumper(&panel);
    // Moved 40 pixels right so the two click points fall on different jumpers.
    second->SetLeft(40);
    for (TTwoJumper* jumper : {first, second})
        jumper->SetParent(&panel);
    Click(*first);
    Click(*second);
    EXPECT_TRUE(first->Closed());
    EXPECT_TRUE(second->Closed());
    // Both stay closed and no Radio entry appears, so the derived panel ran no selection.
    EXPECT_TRUE(log.Entries.isEmpty());
}

TEST(RadioSelectionByName, ADerivedJumperIsLeftAlone)
{
    PanelBench bench;
    bench.Panel->SetRadioEnabled(true);
    auto* plain = bench.Add<TTwoJumper>(34, 18);
    // Placed at x 60, clear of the plain jumper at its default position.
    auto* derived = bench.Add<TDerivedTwoJumper>(34, 18, otUp, 60, 20);
    derived->SetClosed(true);
    Click(*plain);
    EXPECT_TRUE(plain->Closed());
    // Clicking the plain jumper left the closed derived one alone.
    EXPECT_TRUE(derived->Closed());
    // Its own click toggles it and, as it sits in an option panel, runs the selection, which opens the
    // two-pin jumpers but passes over the derived one.
    Click(*derived);
    EXPECT_FALSE(derived->Closed());
    // The selection opened the plain jumper, even though the click fell on the derived one.
    EXPECT_FALSE(plain->Closed());
}
} // namespace

#include "JumperClickTest.moc"
