/*
 * Checks that the main window's board image, its option popups and their controls are exposed
 * through Qt's accessibility interfaces with the names, roles, states, rectangles and actions a
 * screen reader or voice tool relies on. The helpers at the top turn a windowed control into the
 * accessible interface of its QtWindow container or its own widget, and pick out the windowless
 * children the container reports for itself, matched by name and optionally by role. Each fixture
 * test shows the main window and calls PointerAway first, then usually opens a popup through its
 * Settings menu entry. The later tests drive choices through the accessible interfaces and check
 * that the program's state, the drawings and the change handlers follow.
 */
#include "MainWindowFixture.h"

#include "platform/qt/QtWindow.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <map>

namespace {

// The widget that paints a windowed control and its windowless children.
QWidget* SurfaceOf(TWinControl* control)
{
    // A handle that is not a QtWindow gives null here instead of a container, so every caller has
    // to be ready for a null result.
    auto* window = dynamic_cast<QtWindow*>(control->Handle());
    return window ? window->Container() : nullptr;
}

// Passes a missing surface on as null instead of querying Qt with it.
QAccessibleInterface* AccessibleOf(TWinControl* control)
{
    QWidget* surface = SurfaceOf(control);
    return surface ? QAccessible::queryAccessibleInterface(surface) : nullptr;
}

// The children that the surface answers for itself: those without a widget of their own.
std::vector<QAccessibleInterface*> WindowlessChildren(QAccessibleInterface* surface)
{
    // Children that have an object() are backed by widgets of their own and are skipped, as are
    // null children. The result keeps the surface's child index order, which the first test
    // compares with paint order.
    std::vector<QAccessibleInterface*> children;
    for (int i = 0, count = surface->childCount(); i < count; ++i)
        if (QAccessibleInterface* child = surface->child(i); child && !child->object())
            children.push_back(child);
    return children;
}

// Returns the first windowless child whose Name matches, or null if none does. With the default
// NoRole any role matches. Passing a role is what tells a jumper and the label of the same name
// apart.
QAccessibleInterface* ChildNamed(QAccessibleInterface* surface, const QString& name,
                                 QAccessible::Role role = QAccessible::NoRole)
{
    for (QAccessibleInterface* child : WindowlessChildren(surface))
        if (child->text(QAccessible::Name) == name && (role == QAccessible::NoRole || child->role() == role))
            return child;
    return nullptr;
}

QAccessibleInterface* WindowedAccessible(TWinControl* control)
{
    // Queries the control's own widget, such as the combo box or the edit, not the container that
    // paints windowless children.
    return QAccessible::queryAccessibleInterface(dynamic_cast<QtWindow*>(control->Handle())->Widget());
}

// Counts the change events of a box while they still run its handler.
class ChangeCounter {
public:
    // Keeps the box's old handler and installs a wrapper that counts each event before forwarding
    // it, so the program still reacts while the test counts. The wrapper captures this, so the
    // counter must stay alive for as long as the box can raise a change event; the tests keep it
    // on the stack for the whole test.
    template <typename Box>
    explicit ChangeCounter(Box* box)
    {
        const TNotifyEvent handler = box->OnChange;
        box->OnChange = TNotifyEvent(
            box,
            [this, handler](TObject* sender) {
                ++Count;
                handler(sender);
            },
            1);
    }
    int Count = 0;
};

// Replaces the whole text, from 0 to the current character count, then processes events so that
// queued handlers have run before the caller checks anything. A failed ASSERT here only returns
// from this helper, not from the test.
void ReplaceText(QAccessibleInterface* box, const QString& text)
{
    ASSERT_NE(box->editableTextInterface(), nullptr);
    box->editableTextInterface()->replaceText(0, box->textInterface()->characterCount(), text);
    QCoreApplication::processEvents();
}

// Requires the control to offer exactly one action, the one named, then triggers it and processes
// events.
void Press(QAccessibleInterface* control, const QString& action)
{
    ASSERT_NE(control->actionInterface(), nullptr) << control->text(QAccessible::Name).toStdString();
    EXPECT_EQ(control->actionInterface()->actionNames(), QStringList{action});
    control->actionInterface()->doAction(action);
    QCoreApplication::processEvents();
}

// Accessible rectangles are in screen coordinates, so the control's top-left is mapped from its
// parent's client area to the screen. The control must have a parent.
QRect ScreenBox(const TControl& control)
{
    const TPoint origin = control.Parent()->ClientToScreen(TPoint{control.Left(), control.Top()});
    return QRect(origin.X, origin.Y, control.Width(), control.Height());
}

class Accessibility : public testing::Test, protected MainWindowFixture {
protected:
    void SetUp() override
    {
        // The window must be shown for rectangles and childAt to be meaningful.
        Show();
        PointerAway();
    }

    // Opens the option's popup through its "&Settings" menu entry, as a user without a mouse would.
    static void OpenThroughMenu(TBoardHighlight* circle)
    {
        // A circle without a menu entry fails here with its title in the message.
        TMenuItem* entry = circle->MenuEntry();
        ASSERT_NE(entry, nullptr) << circle->Title().toStdString();
        entry->Click();
        // Flush lets the popup actually open before the test inspects it.
        Flush();
    }
};

TEST_F(Accessibility, TheBoardImageListsItsSevenCirclesByPopupCaptionWithTheirBoxes)
{
    // Main has already been shown by SetUp here.
    QAccessibleInterface* board = AccessibleOf(Main->BoardImage1);
    ASSERT_NE(board, nullptr);
    std::vector<QAccessibleInterface*> listed = WindowlessChildren(board);
    // Only the size of this list is used: seven circles.
    const std::vector<TBoardHighlight*> circles{Main->BaseHighlight,   Main->IEnableHighlight1, Main->IEnableHighlight0,
                                                Main->BufferHighlight, Main->IRQHighlight3,     Main->IRQHighlight2,
                                                Main->IRQHighlight1};
    ASSERT_EQ(listed.size(), circles.size());
    // Linked circles share a name: two are "IRQ Enable" and three are "IRQ Level".
    const std::map<TBoardHighlight*, QString> names{
        {Main->BaseHighlight, QStringLiteral("Base Address")},   {Main->IEnableHighlight1, QStringLiteral("IRQ Enable")},
        {Main->IEnableHighlight0, QStringLiteral("IRQ Enable")}, {Main->BufferHighlight, QStringLiteral("Buffer Enabling")},
        {Main->IRQHighlight3, QStringLiteral("IRQ Level")},      {Main->IRQHighlight2, QStringLiteral("IRQ Level")},
        {Main->IRQHighlight1, QStringLiteral("IRQ Level")}};
    // In the order the board image paints them.
    for (int i = 0; i < Main->BoardImage1->ControlCount(); ++i) {
        // Every child control of the board must be a circle; any other control fails here.
        auto* circle = qobject_cast<TBoardHighlight*>(Main->BoardImage1->Controls(i));
        ASSERT_NE(circle, nullptr);
        QAccessibleInterface* child = listed[static_cast<size_t>(i)];
        SCOPED_TRACE(circle->objectName().toStdString());
        EXPECT_EQ(child->text(QAccessible::Name), names.at(circle));
        EXPECT_EQ(child->role(), QAccessible::Button);
        EXPECT_TRUE(child->state().hasPopup);
        EXPECT_TRUE(child->state().collapsed);
        EXPECT_EQ(child->rect(), ScreenBox(*circle));
        EXPECT_EQ(child->parent(), board);
        // Windowless children come after the windowed ones in the board's index, so circle i sits
        // at childCount minus 7 plus i. With 2 windowed children, for example, circle 0 is index 2
        // and circle 6 is index 8.
        EXPECT_EQ(board->indexOfChild(child), board->childCount() - static_cast<int>(listed.size()) + i);
        // The circles must not overlap at their centres, or childAt would return another circle.
        EXPECT_EQ(board->childAt(child->rect().center().x(), child->rect().center().y()), child);
    }
}

TEST_F(Accessibility, ACircleIsExpandedWhileItsPopupIsOpen)
{
    // Opening the popup from IEnableHighlight1 must also mark its linked circle IEnableHighlight0
    // as expanded.
    OpenThroughMenu(Main->IEnableHighlight1);
    QAccessibleInterface* board = AccessibleOf(Main->BoardImage1);
    int expanded = 0;
    for (QAccessibleInterface* child : WindowlessChildren(board))
        if (child->state().expanded) {
            ++expanded;
            EXPECT_EQ(child->text(QAccessible::Name), QStringLiteral("IRQ Enable"));
        }
    EXPECT_EQ(expanded, 2) << "both linked circles stand for the open popup";
    // Closing through one circle must clear the expanded state of both.
    Main->IEnableHighlight1->ClosePopup();
    for (QAccessibleInterface* child : WindowlessChildren(board))
        EXPECT_FALSE(child->state().expanded) << child->text(QAccessible::Name).toStdString();
}

TEST_F(Accessibility, AJumpersNameAndCheckedStateFollowItsCap)
{
    OpenThroughMenu(Main->IEnableHighlight1);
    QAccessibleInterface* panel = AccessibleOf(Main->IEnablePanel);
    ASSERT_NE(panel, nullptr);
    // Named by the label the description places beside it.
    QAccessibleInterface* jumper = ChildNamed(panel, QStringLiteral("IEN1"), QAccessible::CheckBox);
    ASSERT_NE(jumper, nullptr);
    EXPECT_TRUE(jumper->state().checkable);
    EXPECT_FALSE(jumper->state().checked);
    // The jumper's rectangle is the cap control's own box on screen.
    EXPECT_EQ(jumper->rect(), ScreenBox(*Main->IEnableJumper));
    // The label shares the jumper's name, so the role filter is what tells them apart.
    QAccessibleInterface* label = ChildNamed(panel, QStringLiteral("IEN1"), QAccessible::StaticText);
    ASSERT_NE(label, nullptr) << "a label is named by its caption";

    // A tool that keeps the entry reads the new state from it.
    Pick(Main->IEnableBox, 1);
    EXPECT_TRUE(jumper->state().checked);
    EXPECT_EQ(jumper->text(QAccessible::Name), QStringLiteral("IEN1"));
    // Clicking the cap opens it again, and the checked state follows the click as well as the box.
    Main->IEnableJumper->Click();
    EXPECT_FALSE(jumper->state().checked);
}

// Each jumper of the IRQ row is named by the number beside it, which must be the IRQ its item of the
// combo box sets ("IRQ5" for jumper 4).
TEST_F(Accessibility, EveryIRQJumperIsNamedByTheIRQItSets)
{
    OpenThroughMenu(Main->IRQHighlight1);
    QAccessibleInterface* panel = AccessibleOf(Main->IRQPanel);
    // k runs from 1 to 11 and skips item 0, "None", which has no jumper. IRQJumpers is indexed by
    // the same k.
    for (int k = 1; k <= 11; ++k) {
        QString expected = Main->IRQBox->Items()->Strings(k);
        // The space goes after "IRQ": for k = 4 the item "IRQ5" becomes the expected name "IRQ 5".
        expected.insert(3, u' ');
        SCOPED_TRACE(expected.toStdString());
        QAccessibleInterface* jumper = ChildNamed(panel, expected, QAccessible::CheckBox);
        ASSERT_NE(jumper, nullptr);
        EXPECT_EQ(jumper->rect(), ScreenBox(*IRQJumpers[static_cast<size_t>(k)]));
    }
}

TEST_F(Accessibility, TheSwitchBlockTellsItsAddressAndEverySwitch)
{
    OpenThroughMenu(Main->BaseHighlight);
    QAccessibleInterface* panel = AccessibleOf(Main->BasePanel);
    // The block is named with the base address in hex.
    QAccessibleInterface* block = ChildNamed(panel, QStringLiteral("Address switch, 200"));
    ASSERT_NE(block, nullptr);
    // Bit 9 of 0x200 is set and sits away from ON; the other five switches stand at ON.
    EXPECT_EQ(block->text(QAccessible::Description),
              QStringLiteral("A4 on, A5 on, A6 on, A7 on, A8 on, A9 off"));
    // positions holds one character per switch, A4 first; '1' means the switch is expected at ON.
    auto expectSwitches = [&](const char* positions) {
        ASSERT_EQ(block->childCount(), 6);
        QRect previous;
        for (int i = 0; i < 6; ++i) {
            QAccessibleInterface* knob = block->child(i);
            ASSERT_NE(knob, nullptr);
            const bool on = positions[i] == '1';
            SCOPED_TRACE(i);
            EXPECT_EQ(knob->text(QAccessible::Name), QStringLiteral("A%1").arg(4 + i));
            EXPECT_EQ(knob->text(QAccessible::Description), on ? QStringLiteral("ON") : QStringLiteral("off"));
            EXPECT_EQ(knob->role(), QAccessible::CheckBox);
            EXPECT_EQ(knob->state().checked, on);
            EXPECT_TRUE(knob->state().readOnly);
            EXPECT_EQ(knob->parent(), block);
            EXPECT_EQ(block->indexOfChild(knob), i);
            // Each switch's own slot, inside the block, the next one further along it.
            EXPECT_TRUE(block->rect().contains(knob->rect()));
            // The previous rectangle starts empty, and an empty QRect intersects nothing, so the
            // first switch always passes this check.
            EXPECT_FALSE(knob->rect().intersects(previous));
            EXPECT_EQ(block->childAt(knob->rect().center().x(), knob->rect().center().y()), knob);
            previous = knob->rect();
        }
    };
    // For 0x200 only bit 9 is set, so A4 to A8 read ON and A9 reads off.
    expectSwitches("111110");
    // The address is typed in lower case; the block's name shows it in upper case.
    Type(QStringLiteral("2a0"));
    // The same interface is renamed, not replaced by a new one.
    EXPECT_EQ(ChildNamed(panel, QStringLiteral("Address switch, 2A0")), block);
    EXPECT_EQ(block->text(QAccessible::Description),
              QStringLiteral("A4 on, A5 off, A6 on, A7 off, A8 on, A9 off"));
    // 0x2A0 sets bits 5, 7 and 9, so A5, A7 and A9 read off: "101010".
    expectSwitches("101010");
}

TEST_F(Accessibility, TheBufferJumperNamesThePinsItsCapBridgesByTheirLabels)
{
    OpenThroughMenu(Main->BufferHighlight);
    QAccessibleInterface* panel = AccessibleOf(Main->BufferPanel);
    QAccessibleInterface* jumper = ChildNamed(panel, QStringLiteral("Three-pin jumper, cap on TST"));
    ASSERT_NE(jumper, nullptr);
    // Item 1 of BufferBox, "Always Enabled", moves the cap from TST to BEN.
    Pick(Main->BufferBox, 1);
    EXPECT_EQ(jumper->text(QAccessible::Name), QStringLiteral("Three-pin jumper, cap on BEN"));
    EXPECT_NE(ChildNamed(panel, QStringLiteral("TST")), nullptr);
    EXPECT_NE(ChildNamed(panel, QStringLiteral("BEN")), nullptr);
}

// Entering the IRQ panel builds its row of jumpers anew: the entries of the old row go, and nothing that
// refers to them is left behind.
TEST_F(Accessibility, ARebuiltJumperRowReplacesItsEntries)
{
    OpenThroughMenu(Main->IRQHighlight1);
    QAccessibleInterface* panel = AccessibleOf(Main->IRQPanel);
    // Collects the unique ids of the jumpers only, leaving out the labels of the row.
    auto jumperIds = [&] {
        std::vector<QAccessible::Id> ids;
        for (QAccessibleInterface* child : WindowlessChildren(panel))
            if (child->role() == QAccessible::CheckBox)
                ids.push_back(QAccessible::uniqueId(child));
        return ids;
    };
    const std::vector<QAccessible::Id> before = jumperIds();
    ASSERT_EQ(before.size(), 11u);
    // Calls the panel's entry handler directly to rebuild the row a second time.
    Main->IRQPanelEnter(Main->IRQPanel);
    const std::vector<QAccessible::Id> after = jumperIds();
    EXPECT_EQ(after.size(), 11u);
    // An old id that no longer resolves shows that the old interface was removed from Qt's
    // registry and left no dangling entry.
    for (QAccessible::Id id : before)
        EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

TEST_F(Accessibility, WindowedControlsAreNamedByWhatTheyShowOrSet)
{
    // Reads the name off the control's own widget, not off its container.
    auto nameOf = [](TWinControl* control) {
        auto* window = dynamic_cast<QtWindow*>(control->Handle());
        return QAccessible::queryAccessibleInterface(window->Widget())->text(QAccessible::Name);
    };
    EXPECT_EQ(nameOf(Main.get()), QStringLiteral("Setup"));
    struct Case {
        TBoardHighlight* Circle;
        TWinControl* Choice;
        const char* Name;
    };
    for (const Case& c : {Case{Main->BaseHighlight, Main->BaseEdit, "Base Address"},
                          Case{Main->IRQHighlight1, Main->IRQBox, "IRQ Level"},
                          Case{Main->IEnableHighlight1, Main->IEnableBox, "IRQ Enable"},
                          Case{Main->BufferHighlight, Main->BufferBox, "Buffer Enabling"}}) {
        SCOPED_TRACE(c.Name);
        OpenThroughMenu(c.Circle);
        // Whichever of the linked circles built it.
        auto* popup = qobject_cast<TPopupForm*>(GetParentForm(c.Choice));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(nameOf(popup), QString::fromLatin1(c.Name));
        EXPECT_EQ(WindowedAccessible(popup)->role(), QAccessible::Window);
        // The choice sets what the popup's caption names, whatever it shows now.
        EXPECT_EQ(nameOf(c.Choice), QString::fromLatin1(c.Name));
        // The option panel, which the popup gives the focus first.
        EXPECT_EQ(nameOf(c.Choice->Parent()), QString::fromLatin1(c.Name));
        // FindComponent looks the memo up by name, so the popup must name it "StatusMemo".
        auto* memo = qobject_cast<TMemo*>(popup->FindComponent(QStringLiteral("StatusMemo")));
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(nameOf(memo), QString::fromLatin1(c.Name));
        // The explanation is read through the text interface.
        QAccessibleInterface* text = QAccessible::queryAccessibleInterface(
            dynamic_cast<QtWindow*>(memo->Handle())->Widget());
        ASSERT_NE(text->textInterface(), nullptr);
        ASSERT_GT(memo->Lines()->Count(), 0);
        // Only the first line of the memo is required to appear in the accessible text.
        EXPECT_TRUE(text->textInterface()->text(0, text->textInterface()->characterCount())
                        .contains(memo->Lines()->Strings(0)));
        auto* done = qobject_cast<TButton*>(popup->FindComponent(QStringLiteral("DoneButton")));
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(nameOf(done), QStringLiteral("Done"));
    }
}

TEST_F(Accessibility, AJumpersActionIsItsClickAndTheChoiceFollows)
{
    OpenThroughMenu(Main->IRQHighlight1);
    QAccessibleInterface* panel = AccessibleOf(Main->IRQPanel);
    QAccessibleInterface* irq5 = ChildNamed(panel, QStringLiteral("IRQ 5"), QAccessible::CheckBox);
    ASSERT_NE(irq5, nullptr);
    // Toggling the IRQ 5 jumper must pick the matching item in IRQBox.
    Press(irq5, QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(Main->IRQBox->Text(), QStringLiteral("IRQ5"));
    EXPECT_TRUE(irq5->state().checked);
    // One of many: another jumper takes the cap from it.
    Press(ChildNamed(panel, QStringLiteral("IRQ 10"), QAccessible::CheckBox), QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(Main->IRQBox->Text(), QStringLiteral("IRQ10"));
    EXPECT_FALSE(irq5->state().checked);

    OpenThroughMenu(Main->BufferHighlight);
    QAccessibleInterface* buffer = ChildNamed(AccessibleOf(Main->BufferPanel), QStringLiteral("Three-pin jumper, cap on TST"));
    ASSERT_NE(buffer, nullptr);
    // The three-pin jumper offers press, not toggle, and pressing it moves the cap to BEN, which
    // is item 1 of BufferBox.
    Press(buffer, QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Main->BufferBox->ItemIndex(), 1);
    EXPECT_EQ(buffer->text(QAccessible::Name), QStringLiteral("Three-pin jumper, cap on BEN"));

    // A label has nothing to do.
    EXPECT_EQ(ChildNamed(AccessibleOf(Main->BufferPanel), QStringLiteral("TST"))->actionInterface(), nullptr);
}

TEST_F(Accessibility, ACirclesActionOpensItsPopupPinnedAsItsMenuEntryDoes)
{
    QAccessibleInterface* board = AccessibleOf(Main->BoardImage1);
    QAccessibleInterface* circle = ChildNamed(board, QStringLiteral("Buffer Enabling"));
    ASSERT_NE(circle, nullptr);
    // The circle is pressed through its accessible action only, without its menu entry.
    Press(circle, QAccessibleActionInterface::pressAction());
    TPopupForm* popup = Main->BufferHighlight->Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->Visible());
    // The checked menu entry is what marks the popup as pinned.
    EXPECT_TRUE(Main->BufferHighlight->MenuEntry()->Checked()) << "pinned";
    EXPECT_TRUE(circle->state().expanded);
    // Pressed again it stays open: the action opens, it does not toggle.
    Press(circle, QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(popup->Visible());
}

// Voice control and screen readers set a choice through the boxes' accessible interfaces; that choice is
// the user's, so the change handlers run, once. The program's own assignments still run none.
TEST_F(Accessibility, ATextOrItemSetByAToolIsTheUsersChoice)
{
    OpenThroughMenu(Main->IRQHighlight1);
    ChangeCounter irqChanges(Main->IRQBox);
    QAccessibleInterface* box = WindowedAccessible(Main->IRQBox);
    ASSERT_EQ(box->role(), QAccessible::ComboBox);
    // The test uses child 1 as the editable line and child 0 as the list of items.
    ASSERT_EQ(box->childCount(), 2);
    ReplaceText(box->child(1), QStringLiteral("IRQ5"));
    // "IRQ5" is item 4, so the text must select that item and close jumper 4.
    EXPECT_EQ(Main->IRQBox->ItemIndex(), 4);
    EXPECT_TRUE(IRQJumpers[4]->Closed());
    EXPECT_EQ(irqChanges.Count, 1);
    EXPECT_EQ(box->text(QAccessible::Value), QStringLiteral("IRQ5"));

    // An item selected in the list, while it is closed.
    ASSERT_NE(box->child(0)->tableInterface(), nullptr);
    // Row 7 is "IRQ10": jumper 7 closes, jumper 4 opens, and exactly one more change is counted.
    EXPECT_TRUE(box->child(0)->tableInterface()->selectRow(7));
    EXPECT_EQ(Main->IRQBox->ItemIndex(), 7);
    EXPECT_TRUE(IRQJumpers[7]->Closed());
    EXPECT_FALSE(IRQJumpers[4]->Closed());
    EXPECT_EQ(irqChanges.Count, 2);

    // Setting the item and the text from code must count no change.
    Main->IRQBox->SetItemIndex(2);
    Main->IRQBox->SetText(QStringLiteral("IRQ3"));
    EXPECT_EQ(irqChanges.Count, 2) << "the program's own choice";

    // Typing stays one change per key.
    auto* line = dynamic_cast<QComboBox*>(dynamic_cast<QtWindow*>(Main->IRQBox->Handle())->Widget())->lineEdit();
    // The clearing is flushed before the count is read, so its own change is not part of the four
    // expected.
    line->clear();
    QCoreApplication::processEvents();
    const int before = irqChanges.Count;
    // Each key is sent as a press without a release; every key must count one change. After
    // "IRQ2", item 1 is selected and jumper 1 closes.
    for (const char key : {'I', 'R', 'Q', '2'}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QLatin1Char(key)));
        QCoreApplication::sendEvent(line, &press);
    }
    EXPECT_EQ(irqChanges.Count, before + 4);
    EXPECT_TRUE(IRQJumpers[1]->Closed());

    // A pick from the open list changes the item, its text and activates it: one change. Picking the
    // same item again is a change of its own, as before. (Opening the list puts the current item's text
    // back in place of the typed one, which the drawing follows too.)
    auto* combo = dynamic_cast<QComboBox*>(dynamic_cast<QtWindow*>(Main->IRQBox->Handle())->Widget());
    // The second round picks row 9 again, the same item, and must still count one change.
    for (int round = 0; round < 2; ++round) {
        combo->showPopup();
        QCoreApplication::processEvents();
        // Opening the list puts the current item's text back, and the box's Text must follow the
        // widget.
        EXPECT_EQ(Main->IRQBox->Text(), combo->currentText());
        const int expected = irqChanges.Count + 1;
        // Row 9 is made the view's current index; the Return key then picks it.
        combo->view()->setCurrentIndex(combo->model()->index(9, 0));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(combo->view(), &enter);
        QCoreApplication::processEvents();
        EXPECT_EQ(Main->IRQBox->ItemIndex(), 9);
        EXPECT_TRUE(IRQJumpers[9]->Closed());
        EXPECT_EQ(irqChanges.Count, expected);
    }

    OpenThroughMenu(Main->BaseHighlight);
    ChangeCounter baseChanges(Main->BaseEdit);
    // The edit receives "3f0" in lower case, and the base address control reports it as "3F0" with
    // one change counted.
    ReplaceText(WindowedAccessible(Main->BaseEdit), QStringLiteral("3f0"));
    EXPECT_EQ(Main->BaseBA->BaseAddressStr(), QStringLiteral("3F0"));
    EXPECT_EQ(baseChanges.Count, 1);
}

// Builds a jumper with no owner, so it is tested apart from any window.
TEST(AccessibleNames, AThreePinJumperNamesItsCapByWhereThePictureTurnsIt)
{
    struct Case {
        TOrientationType Orientation;
        const char* Left;
        const char* Right;
    };
    // The orientation decides which words name the cap's two positions: otDown swaps left and
    // right, and the side orientations use lower and upper.
    const Case cases[] = {
        {otUp, "left", "right"}, {otDown, "right", "left"}, {otLeft, "lower", "upper"}, {otRight, "upper", "lower"}};
    for (const Case& c : cases) {
        TThreeJumper jumper(nullptr);
        jumper.SetOrientation(c.Orientation);
        SCOPED_TRACE(static_cast<int>(c.Orientation));
        // A jumper starts open before any state is set.
        EXPECT_EQ(jumper.AccessibleName(), QStringLiteral("Three-pin jumper, open"));
        jumper.SetJumperState(jsLeft);
        EXPECT_EQ(jumper.AccessibleName(), QStringLiteral("Three-pin jumper, cap on the %1 two pins").arg(c.Left));
        jumper.SetJumperState(jsRight);
        EXPECT_EQ(jumper.AccessibleName(), QStringLiteral("Three-pin jumper, cap on the %1 two pins").arg(c.Right));
    }
}

} // namespace
