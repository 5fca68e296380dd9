/*
 * Tests for TSetupSupporter, driven through the shared fixture's Sup, Main, File, Application and
 * recorded dialog Boxes. They check the published properties and their values at creation, and
 * reading them from a textual description whose event lines bind to a host's handlers by name.
 * They also check that the idle hook builds the header and windows once and shows help after the
 * timer's first tick. Most tests cover calibration. SetCalibrating starts a timer, and each tick
 * runs a pass that calls OnBeginCalib, reads eight channels through OnGetCalibString into every
 * registered entry, and reports failures in dialogs while the timer is held.
 */
#include "SupporterFixture.h"

#include "platform/FormReader.h"
#include "platform/StdCtrls.h"

#include <QMetaProperty>

// A window whose handlers a supporter's events are bound to by name.
class TSupporterHost : public TForm {
    Q_OBJECT
public:
    explicit TSupporterHost(TComponent* owner) : TForm(owner) {}
    // Q_INVOKABLE puts the handler in the meta-object, where the description line "OnGetCardString
    // = CardLine" finds it by name; index 2 gives "card 2".
    Q_INVOKABLE QString CardLine(TObject*, int32_t CardIndex) { return QStringLiteral("card %1").arg(CardIndex); }
    // Clears the out flag as a channel that reads sensibly would; the description test passes true
    // in and expects false back.
    Q_INVOKABLE QString CalibLine(TObject*, uint8_t Channel, bool& ItsAllBad)
    {
        ItsAllBad = false;
        return QStringLiteral("channel %1").arg(Channel);
    }
    // Counts calls so the test can see that the bound OnStartButtonClick reached this window.
    Q_INVOKABLE void Started(TObject*) { ++StartClicks; }
    int StartClicks = 0;
};

namespace {

// ----- Properties ------------------------------------------------------------------------------------------

struct PropertyCase {
    const char* Name = "";
    // Expected value read back through the meta-object right after construction; an empty QString
    // means no text has been set.
    QVariant AtCreation;
    // gtest prints a failing parameter through this, showing the property name instead of the
    // struct's raw bytes.
    friend void PrintTo(const PropertyCase& c, std::ostream* out) { *out << c.Name; }
};

class SupporterProperty : public testing::TestWithParam<PropertyCase> {};

// Reading through QMetaProperty checks the published property itself, not only its C++ getter.
TEST_P(SupporterProperty, StartsAtItsCreationValue)
{
    const PropertyCase& c = GetParam();
    TSetupSupporter supporter(nullptr);
    const QMetaObject* meta = supporter.metaObject();
    const int index = meta->indexOfProperty(c.Name);
    // indexOfProperty gives -1 for a name the class does not publish, so a missing property stops
    // the test here.
    ASSERT_GE(index, 0);
    EXPECT_EQ(meta->property(index).read(&supporter), c.AtCreation);
}

// Each instance is named after its property, e.g. "Channels".
INSTANTIATE_TEST_SUITE_P(, SupporterProperty,
                         testing::Values(PropertyCase{"CompanyName", QString()}, PropertyCase{"CardNameA", QString()},
                                         PropertyCase{"CardNameB", QString()}, PropertyCase{"UseCardNameB", false},
                                         PropertyCase{"CallHow", QString()}, PropertyCase{"MultiPort", false},
                                         PropertyCase{"Channels", QVariant::fromValue<uint8_t>(8)},
                                         PropertyCase{"ChangeButtons", true}, PropertyCase{"bSeries", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SupporterProperties, PublishedInDeclarationOrder)
{
    const QStringList expected = {"CompanyName",   "CardNameA",         "CardNameB",        "UseCardNameB",
                                  "CallHow",       "MultiPort",         "Channels",         "ChangeButtons",
                                  "bSeries",       "OnBeginCalib",      "OnGetCardString",  "OnGetCalibString",
                                  "OnStopButtonClick", "OnStartButtonClick"};
    const QMetaObject& meta = TSetupSupporter::staticMetaObject;
    QStringList own;
    // Starting at propertyOffset leaves out the base classes' properties, so only
    // TSetupSupporter's own are listed; the event properties must follow the value properties in
    // this exact order.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        own.append(QString::fromLatin1(meta.property(i).name()));
    EXPECT_EQ(own, expected);
}

// Header, windows, timer and calibration entries all come into being later, at build or
// calibration, never in the constructor.
TEST(SupporterProperties, NothingIsBuiltAtCreation)
{
    TSetupSupporter supporter(nullptr);
    EXPECT_FALSE(supporter.HelpPending());
    EXPECT_FALSE(supporter.Calibrating());
    EXPECT_FALSE(supporter.TimerRunning());
    EXPECT_EQ(supporter.HeaderLabel(), nullptr);
    EXPECT_EQ(supporter.HelpForm(), nullptr);
    EXPECT_EQ(supporter.TechForm(), nullptr);
    EXPECT_EQ(supporter.PCIForm(), nullptr);
    EXPECT_TRUE(supporter.CalibEntries().empty());
}

// ----- Reading a description -------------------------------------------------------------------------------

TEST(SupporterDescription, StoredValuesAndEventsAreRead)
{
    TSupporterHost host(nullptr);
    // Left and Top come out as the design position, 48 read back through DesignLeft; the three
    // On... lines name methods of the host above.
    ReadComponentDescription(QStringLiteral("object Host: TSupporterHost\n"
                                            "  object Sup: TSetupSupporter\n"
                                            "    CompanyName = 'Veltrona'\n"
                                            "    UseCardNameB = True\n"
                                            "    Channels = 4\n"
                                            "    bSeries = False\n"
                                            "    OnGetCardString = CardLine\n"
                                            "    OnGetCalibString = CalibLine\n"
                                            "    OnStartButtonClick = Started\n"
                                            "    Left = 48\n"
                                            "    Top = 8\n"
                                            "  end\n"
                                            "end\n"),
                             &host);
    // The description's object name becomes the component name that FindComponent looks up.
    auto* sup = qobject_cast<TSetupSupporter*>(host.FindComponent(QStringLiteral("Sup")));
    ASSERT_NE(sup, nullptr);
    EXPECT_EQ(sup->CompanyName(), "Veltrona");
    EXPECT_TRUE(sup->UseCardNameB());
    EXPECT_EQ(sup->Channels(), 4);
    EXPECT_FALSE(sup->bSeries());
    // Not stored, so as the constructor set it.
    EXPECT_TRUE(sup->ChangeButtons());
    EXPECT_EQ(sup->DesignLeft(), 48);

    ASSERT_TRUE(sup->OnGetCardString);
    // Calls through the bound event into the host's CardLine, so the result proves the binding and
    // not just that the event is non-empty.
    EXPECT_EQ(sup->OnGetCardString(sup, 2), "card 2");
    ASSERT_TRUE(sup->OnGetCalibString);
    bool itsAllBad = true;
    EXPECT_EQ(sup->OnGetCalibString(sup, 7, itsAllBad), "channel 7");
    EXPECT_FALSE(itsAllBad);
    ASSERT_TRUE(sup->OnStartButtonClick);
    sup->OnStartButtonClick(sup);
    EXPECT_EQ(host.StartClicks, 1);
}

// ----- The idle hook and the help timer --------------------------------------------------------------------

using SupporterIdle = SupporterTest;

TEST_F(SupporterIdle, FirstIdleUnhooksBuildsOnceAndShowsHelpOnceAfterTheTimer)
{
    int idleCalls = 0;
    QElapsedTimer sinceBuild;
    // The handler unhooks itself, which destroys this wrapper: nothing may follow the call.
    Application->OnIdle = TIdleEvent(Sup, [&](TObject* sender, bool& done) {
        ++idleCalls;
        // The clock starts at the idle call that builds, so the show time below is measured from
        // the build.
        sinceBuild.start();
        // Last statement on purpose: ApplicationIdle clears Application->OnIdle, which destroys
        // this lambda and its captures.
        Sup->ApplicationIdle(sender, done);
    }, 1);

    ASSERT_TRUE(RunUntil([&] { return Sup->Built(); }));
    EXPECT_EQ(idleCalls, 1);
    // The first idle moment unhooks the supporter, so later idle moments never reach it.
    EXPECT_FALSE(Application->OnIdle);
    ASSERT_NE(Sup->HelpForm(), nullptr);
    EXPECT_TRUE(Sup->HelpPending());
    // Built with help pending and the timer running; the help window waits for the timer's tick.
    EXPECT_TRUE(Sup->TimerRunning());

    qint64 shownAfterMs = -1;
    int shown = 0;
    Sup->HelpForm()->OnShow = TNotifyEvent(Sup, [&](TObject*) {
        shownAfterMs = sinceBuild.elapsed();
        ++shown;
    }, 2);

    ASSERT_TRUE(RunUntil([&] { return Sup->HelpForm()->Visible(); }));
    // Not before the timer's first tick.
    EXPECT_GE(shownAfterMs, 90);
    EXPECT_FALSE(Sup->HelpPending());
    EXPECT_FALSE(Sup->TimerRunning());

    // Later idle moments and ticks show nothing again by themselves.
    Sup->HelpForm()->Hide();
    // Pumps events for 350 ms with help hidden: the pending flag is spent, so no tick shows it
    // again, and the unhooked idle is not called.
    RunFor(350);
    EXPECT_FALSE(Sup->HelpForm()->Visible());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(idleCalls, 1);
    EXPECT_FALSE(Sup->TechForm()->Visible());
}

TEST_F(SupporterIdle, IdleFromAnotherSenderBuildsWithoutTouchingTheApplication)
{
    // Starts true so the check at the end shows ApplicationIdle left the out flag alone.
    bool done = true;
    TComponent other(nullptr);
    const TIdleEvent hooked(Sup, &TSetupSupporter::ApplicationIdle);
    Application->OnIdle = hooked;

    // A sender other than the application builds but does not unhook, so OnIdle still equals the
    // hooked event.
    Sup->ApplicationIdle(&other, done);

    EXPECT_TRUE(Sup->Built());
    EXPECT_TRUE(Application->OnIdle == hooked);
    EXPECT_TRUE(done);
}

TEST_F(SupporterIdle, BuildRunsOnce)
{
    // The second build keeps the same header and help pointers, so nothing is created twice.
    Sup->BuildSupport();
    TLabel* header = Sup->HeaderLabel();
    THelpForm* help = Sup->HelpForm();

    Sup->BuildSupport();

    EXPECT_EQ(Sup->HeaderLabel(), header);
    EXPECT_EQ(Sup->HelpForm(), help);
}

TEST_F(SupporterIdle, FailingTimerIsReportedAndLeavesTheWindowsBuilt)
{
    // Makes the hidden window refuse timers; AnswerBoxes(IDOK) answers the error box it causes.
    THiddenWindow::SetTimersExhausted(true);
    AnswerBoxes(IDOK);
    Application->OnIdle = TIdleEvent(Sup, &TSetupSupporter::ApplicationIdle);

    ASSERT_TRUE(RunUntil([&] { return Sup->Built(); }));

    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Not enough timers available.");
    EXPECT_EQ(Boxes[0].Icon, TDialogIcon::Error);
    EXPECT_NE(Sup->HeaderLabel(), nullptr);
    EXPECT_NE(Sup->HelpForm(), nullptr);
    EXPECT_NE(Sup->TechForm(), nullptr);
    // The build finishes despite the error, but with no timer there is no tick, so help stays
    // hidden after 250 ms.
    EXPECT_FALSE(Sup->TimerRunning());
    RunFor(250);
    EXPECT_FALSE(Sup->HelpForm()->Visible());
}

TEST_F(SupporterIdle, UpdateTimerRaisesOutOfResources)
{
    Sup->SetCalibrating(true);
    THiddenWindow::SetTimersExhausted(true);
    try {
        // With calibration on, UpdateTimer must get a timer and throws when none is left. The box
        // text at 479 ends with a period, but this message does not.
        Sup->UpdateTimer();
        FAIL() << "no exception";
    } catch (const EOutOfResources& error) {
        EXPECT_EQ(error.Message(), "Not enough timers available");
    }
    EXPECT_FALSE(Sup->TimerRunning());
}

TEST_F(SupporterIdle, DesigningSupporterBuildsNothing)
{
    // A designing supporter's build does nothing: no header, no pending help, Built stays false.
    Sup->SetDesigning(true);
    Sup->BuildSupport();
    EXPECT_FALSE(Sup->Built());
    EXPECT_EQ(Sup->HeaderLabel(), nullptr);
    EXPECT_FALSE(Sup->HelpPending());
}

// ----- Header line -----------------------------------------------------------------------------------------

TEST_F(SupporterIdle, HeaderLineAcrossTheTopOfTheMainWindow)
{
    Sup->BuildSupport();

    TLabel* header = Sup->HeaderLabel();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->Name(), "HeaderLabel");
    // Owner and parent are both the main window, and alTop with the main window's client width
    // makes the label span the top.
    EXPECT_EQ(header->Owner(), Main);
    EXPECT_EQ(header->Parent(), Main);
    EXPECT_EQ(header->Align(), alTop);
    EXPECT_EQ(header->Alignment(), taCenter);
    EXPECT_EQ(header->Font()->Name(), "Tahoma");
    EXPECT_EQ(header->Font()->Size(), 18);
    EXPECT_EQ(header->Font()->Style(), TFontStyles(fsBold));
    EXPECT_EQ(header->Font()->Color(), clBlack);
    EXPECT_EQ(header->Caption(), "QRT-72(S) Series Settings Program");
    EXPECT_EQ(BoxOf(header).Top, 0);
    EXPECT_EQ(header->Width(), Main->ClientWidth());
    // Without a card-string event nothing is listed and the File menu stays as described.
    EXPECT_EQ(Sup->PCIForm(), nullptr);
    // Only a card-string event adds to the File menu and builds the PCI form; without it the menu
    // keeps its one described item.
    EXPECT_EQ(File->Count(), 1);
}

TEST_F(SupporterIdle, HeaderWithoutSeriesAndWithTheOtherName)
{
    // Both caption parts change: without the series flag and with the B name selected.
    Sup->SetbSeries(false);
    Sup->SetUseCardNameB(true);
    Sup->BuildSupport();
    EXPECT_EQ(Sup->HeaderLabel()->Caption(), "MXR72S/BT-K Settings Program");
    // The name was taken when the build ran.
    Sup->SetCardNameB(QStringLiteral("Other"));
    EXPECT_EQ(Sup->HeaderLabel()->Caption(), "MXR72S/BT-K Settings Program");
}

// ----- Calibration -----------------------------------------------------------------------------------------

// A calibration screen: two entries, each a result list with a line per channel, a button and a note
// that a pass hides.
class SupporterCalibration : public SupporterTest {
protected:
    // Builds two calibration entries in a separate window and registers them with AddCalibEntry.
    // Each entry has a result list of eight empty lines, a "Stop" button and a visible note.
    void SetUp() override
    {
        SupporterTest::SetUp();
        CalibWindow = std::make_unique<TForm>(nullptr);
        for (int i = 0; i < 2; ++i) {
            Entry& entry = Entries[i];
            entry.Results = new TMemo(CalibWindow.get());
            entry.Results->SetParent(CalibWindow.get());
            // One line per channel, so a pass overwrites lines by index; a shorter list ends the
            // pass with an index error (see ShortResultListEndsThePassWithOneErrorAtATime).
            entry.Results->Lines()->SetStrings(QStringList(8, QString()));
            entry.Button = new TButton(CalibWindow.get());
            entry.Button->SetParent(CalibWindow.get());
            entry.Button->SetCaption(QStringLiteral("Stop"));
            // A do-nothing handler that differs from OnStartButtonClick, so
            // ExpectResetToStart(false) can tell a button that was never reset.
            entry.Button->OnClick = TNotifyEvent(CalibWindow.get(), [](TObject*) {}, 7);
            entry.Note = new TLabel(CalibWindow.get());
            entry.Note->SetParent(CalibWindow.get());
            Sup->AddCalibEntry(entry.Results, entry.Button, entry.Note);
        }
        // Counts clicks so a button reset to Start can be proven wired to OnStartButtonClick by
        // clicking it.
        Sup->OnStartButtonClick = TNotifyEvent(Sup, [this](TObject*) { ++StartClicks; }, 8);
    }

    void TearDown() override
    {
        // The calibration controls go before the base fixture's own teardown runs.
        CalibWindow.reset();
        SupporterTest::TearDown();
    }

    // Channel 3 reads sensibly when `goodChannel` is 3; every call is recorded with the flag it saw.
    void ReadChannels(int goodChannel)
    {
        // Records each read's channel and the flag as it came in. Only goodChannel clears the
        // flag, and ReadChannels(-1) leaves every channel bad. Channel c returns "c*10 mV", e.g.
        // "30 mV" for 3.
        Sup->OnGetCalibString = TCalibEvent(Sup, [this, goodChannel](TObject* sender, uint8_t channel, bool& itsAllBad) {
            EXPECT_EQ(sender, Sup);
            Reads.push_back({channel, itsAllBad});
            if (channel == goodChannel)
                itsAllBad = false;
            return QStringLiteral("%1 mV").arg(channel * 10);
        }, 9);
    }

    void ExpectResetToStart(bool reset)
    {
        for (const Entry& entry : Entries) {
            EXPECT_EQ(entry.Button->Caption(), reset ? "Start" : "Stop");
            // Reset means both the caption "Start" and an OnClick equal to OnStartButtonClick;
            // without reset the setup's "Stop" and its own handler remain.
            EXPECT_EQ(entry.Button->OnClick == Sup->OnStartButtonClick, reset);
        }
    }

    struct Entry {
        TMemo* Results = nullptr;
        TButton* Button = nullptr;
        TLabel* Note = nullptr;
    };
    struct Read {
        int Channel = 0;
        bool FlagBefore = false;
    };
    std::unique_ptr<TForm> CalibWindow;
    Entry Entries[2];
    std::vector<Read> Reads;
    int StartClicks = 0;
};

TEST_F(SupporterCalibration, OneGoodChannelIsEnoughAndPassesGoOn)
{
    ReadChannels(3);
    // Cancel would be the answer to any box, but with channel 3 good no box may come.
    AnswerBoxes(IDCANCEL);
    Sup->SetCalibrating(true);
    EXPECT_TRUE(Sup->TimerRunning());

    // One pass by a direct tick, without waiting for the timer.
    Sup->TimerTick();

    EXPECT_TRUE(Boxes.empty());
    EXPECT_TRUE(Sup->Calibrating());
    EXPECT_TRUE(Sup->TimerRunning());
    ASSERT_EQ(Reads.size(), 8u);
    for (int channel = 0; channel < 8; ++channel) {
        EXPECT_EQ(Reads[channel].Channel, channel);
        // Nothing sets the flag back once a channel cleared it.
        EXPECT_EQ(Reads[channel].FlagBefore, channel <= 3) << channel;
    }
    for (const Entry& entry : Entries) {
        ASSERT_EQ(entry.Results->Lines()->Count(), 8);
        for (int channel = 0; channel < 8; ++channel)
            EXPECT_EQ(entry.Results->Lines()->Strings(channel),
                      QStringLiteral("Channel %1\t%2 mV").arg(channel).arg(channel * 10));
        // One good channel is enough for each entry's note to be hidden.
        EXPECT_FALSE(entry.Note->Visible());
    }
    EXPECT_EQ(Entries[0].Results->Lines()->Strings(3), "Channel 3\t30 mV");

    // The timer brings the next pass.
    ASSERT_TRUE(RunUntil([&] { return Reads.size() >= 16; }));
    EXPECT_TRUE(Boxes.empty());
    Sup->SetCalibrating(false);
    EXPECT_FALSE(Sup->TimerRunning());
}

TEST_F(SupporterCalibration, BeginEventStartsEveryPass)
{
    int begun = 0;
    ReadChannels(0);
    Sup->SetOnBeginCalib(TNotifyEvent(Sup, [&](TObject* sender) {
        EXPECT_EQ(sender, Sup);
        // The begin event runs before any read of its pass, so it sees zero, 8 or 16 reads, never
        // a partial pass.
        EXPECT_TRUE(Reads.empty() || Reads.size() % 8 == 0);
        ++begun;
    }, 10));
    Sup->TimerTick();
    Sup->TimerTick();
    EXPECT_EQ(begun, 2);
    EXPECT_EQ(Reads.size(), 16u);
}

TEST_F(SupporterCalibration, AllBadAsksWithTimerStoppedRetryGoesOnCancelResets)
{
    ReadChannels(-1);
    bool timerRanDuringBox = false;
    int answer = IDRETRY;
    SetDialogHandler([&](const TDialogRequest& request) {
        Boxes.push_back(request);
        // ORed across boxes, so any box that found the timer or calibration on keeps it true.
        timerRanDuringBox = timerRanDuringBox || Sup->TimerRunning() || Sup->Calibrating();
        return answer;
    });
    Sup->SetCalibrating(true);

    Sup->TimerTick();

    ASSERT_EQ(Boxes.size(), 1u);
    const TDialogRequest& box = Boxes[0];
    EXPECT_EQ(box.Caption, "Total A/D failure");
    EXPECT_EQ(box.Text, "Total A/D failure. The card may not be installed, or it may be installed at a different "
                        "base address.");
    ASSERT_EQ(box.Buttons.size(), 2u);
    EXPECT_EQ(box.Buttons[0].Result, IDRETRY);
    EXPECT_EQ(box.Buttons[1].Result, IDCANCEL);
    EXPECT_EQ(box.DefaultButton, 1);
    EXPECT_EQ(box.Icon, TDialogIcon::Warning);
    EXPECT_TRUE(box.Topmost);
    // During the question both the timer and calibration are off, so no tick can start another
    // pass under the box.
    EXPECT_FALSE(timerRanDuringBox);
    // Retry: passes go on with the next tick.
    EXPECT_TRUE(Sup->Calibrating());
    EXPECT_TRUE(Sup->TimerRunning());
    ExpectResetToStart(false);

    // On the next all-bad pass Cancel ends calibration and resets both buttons to Start.
    answer = IDCANCEL;
    Sup->TimerTick();

    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_FALSE(timerRanDuringBox);
    EXPECT_FALSE(Sup->Calibrating());
    EXPECT_FALSE(Sup->TimerRunning());
    ExpectResetToStart(true);
    // The reset button now reaches the fixture's OnStartButtonClick counter.
    Entries[0].Button->Click();
    EXPECT_EQ(StartClicks, 1);
}

TEST_F(SupporterCalibration, MissingChannelEventShowsTheErrorAndResets)
{
    int begun = 0;
    Sup->SetOnBeginCalib(TNotifyEvent(Sup, [&](TObject*) { ++begun; }, 11));
    bool timerRanDuringBox = false;
    SetDialogHandler([&](const TDialogRequest& request) {
        Boxes.push_back(request);
        // Assigned, not ORed: it reflects the one box this pass shows.
        timerRanDuringBox = Sup->TimerRunning() || Sup->Calibrating();
        return IDOK;
    });
    Sup->SetCalibrating(true);

    Sup->TimerTick();

    // The begin event still ran; the missing channel event is found only after it.
    EXPECT_EQ(begun, 1);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "OnGetCalibString Not Assigned");
    EXPECT_EQ(Boxes[0].Text, "Error: calibration begun, but OnGetCalibString isn't assigned.");
    ASSERT_EQ(Boxes[0].Buttons.size(), 1u);
    EXPECT_EQ(Boxes[0].Buttons[0].Result, IDOK);
    EXPECT_EQ(Boxes[0].Icon, TDialogIcon::Warning);
    EXPECT_TRUE(Boxes[0].Topmost);
    EXPECT_FALSE(timerRanDuringBox);
    EXPECT_FALSE(Sup->Calibrating());
    ExpectResetToStart(true);
    // Nothing else ran in that pass.
    EXPECT_TRUE(Entries[0].Note->Visible());
    EXPECT_EQ(Entries[0].Results->Lines()->Strings(0), "");
}

TEST_F(SupporterCalibration, WithoutChangeButtonsResetOnlyStops)
{
    // With ChangeButtons off, a reset leaves captions and handlers as they were.
    Sup->SetChangeButtons(false);
    Sup->SetCalibrating(true);

    Sup->ResetCalibration();

    EXPECT_FALSE(Sup->Calibrating());
    EXPECT_FALSE(Sup->TimerRunning());
    ExpectResetToStart(false);
}

TEST_F(SupporterCalibration, DestroyedControlsAreLeftOut)
{
    ReadChannels(3);
    // Deleting the first entry's controls checks that tick and reset then touch only the second
    // entry's.
    delete Entries[0].Results;
    delete Entries[0].Note;
    delete Entries[0].Button;
    Sup->TimerTick();
    Sup->ResetCalibration();
    EXPECT_EQ(Entries[1].Results->Lines()->Strings(7), "Channel 7\t70 mV");
    EXPECT_EQ(Entries[1].Button->Caption(), "Start");
}

TEST_F(SupporterCalibration, ShortResultListEndsThePassWithOneErrorAtATime)
{
    ReadChannels(3);
    Entries[1].Results->SetText(QStringLiteral("a\r\nb\r\nc\r\nd"));
    bool timerRanDuringBox = false;
    SetDialogHandler([&](const TDialogRequest& request) {
        Boxes.push_back(request);
        timerRanDuringBox = timerRanDuringBox || Sup->TimerRunning();
        return IDOK;
    });
    Sup->SetCalibrating(true);

    // Goes through TimerWndProc, the window procedure that catches a tick's error and shows it.
    TMessage tick{WM_TIMER, 1, 0, 0};
    Sup->TimerWndProc(tick);

    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "List index out of bounds (4).");
    EXPECT_FALSE(timerRanDuringBox);
    EXPECT_EQ(Reads.size(), 5u);
    // The pass stops at the error and leaves the short list at four lines.
    EXPECT_EQ(Entries[1].Results->Lines()->Count(), 4);
    // The pass ended; calibration itself goes on.
    EXPECT_TRUE(Sup->Calibrating());
    EXPECT_TRUE(Sup->TimerRunning());
}

TEST_F(SupporterCalibration, OtherMessagesGoToTheDefaultProcedure)
{
    ReadChannels(3);
    // The Result field starts at 42, so 0 afterwards shows the default procedure answered it.
    TMessage message{WM_USER, 0, 0, 42};
    Sup->TimerWndProc(message);
    EXPECT_EQ(message.Result, 0);
    EXPECT_TRUE(Reads.empty());
}

// The timer itself fails inside a tick: Retry after a total failure cannot restart it. The user is told
// once, not once for the tick and again for the restart after the box.
TEST_F(SupporterCalibration, TimerFailingInsideATickIsReportedOnce)
{
    ReadChannels(-1);
    SetDialogHandler([&](const TDialogRequest& request) {
        Boxes.push_back(request);
        // Timers run out while the first box is open, so the restart after Retry fails and that
        // failure makes the second and last box.
        THiddenWindow::SetTimersExhausted(true);
        return request.Caption == "Total A/D failure" ? IDRETRY : IDOK;
    });
    Sup->SetCalibrating(true);

    TMessage tick{WM_TIMER, 1, 0, 0};
    Sup->TimerWndProc(tick);

    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0].Caption, "Total A/D failure");
    EXPECT_EQ(Boxes[1].Text, "Not enough timers available.");
    EXPECT_EQ(Boxes[1].Icon, TDialogIcon::Error);
    EXPECT_FALSE(Sup->TimerRunning());
}

// Whatever a handler throws during a tick stays in the timer window and is shown; the tick is done.
TEST_F(SupporterCalibration, AnythingThrownInATickIsShownAndTheTickIsDone)
{
    ReadChannels(3);
    AnswerBoxes(IDOK);
    // A thrown int, not a library exception type, must still be caught and shown.
    Sup->SetOnBeginCalib(TNotifyEvent(Sup, [](TObject*) { throw 42; }, 12));
    Sup->SetCalibrating(true);

    // The non-zero Result shows the procedure set 0 for the handled tick.
    TMessage tick{WM_TIMER, 1, 0, 7};
    EXPECT_NO_THROW(Sup->TimerWndProc(tick));

    EXPECT_EQ(tick.Result, 0);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_FALSE(Boxes[0].Text.isEmpty());
    EXPECT_EQ(Boxes[0].Icon, TDialogIcon::Error);
    // The throw came from the begin event, before any channel was read.
    EXPECT_TRUE(Reads.empty());
    // Calibration goes on with the next tick.
    EXPECT_TRUE(Sup->TimerRunning());
}

// Giving the begin event (re)starts the timer's interval: a timer that could not be had before now runs,
// and a running one waits a whole interval again before its next tick.
TEST_F(SupporterCalibration, SettingTheBeginEventRestartsTheTimer)
{
    ReadChannels(3);
    THiddenWindow::SetTimersExhausted(true);
    // With no timer available, starting calibration throws and leaves the timer off.
    EXPECT_THROW(Sup->SetCalibrating(true), EOutOfResources);
    ASSERT_FALSE(Sup->TimerRunning());
    THiddenWindow::SetTimersExhausted(false);

    // Once timers are back, only giving the begin event starts the timer; calibration was left on.
    Sup->SetOnBeginCalib(TNotifyEvent(Sup, [](TObject*) {}, 13));
    EXPECT_TRUE(Sup->TimerRunning());

    // Some way into an interval, the event is given again: the next tick is a whole interval later.
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> ticks;
    Sup->SetOnBeginCalib(TNotifyEvent(Sup, [&](TObject*) { ticks.push_back(clock.elapsed()); }, 14));
    ASSERT_TRUE(RunUntil([&] { return !ticks.empty(); }));
    // Waits 50 ms into the interval that follows a tick, then gives the event again to restart the
    // interval.
    RunFor(50);
    const qint64 restartedAt = clock.elapsed();
    Sup->SetOnBeginCalib(TNotifyEvent(Sup, [&](TObject*) { ticks.push_back(clock.elapsed()); }, 15));
    ASSERT_TRUE(RunUntil([&] { return ticks.back() >= restartedAt; }));
    // The first tick after the restart comes a whole interval after it, not after what was left of
    // the old one.
    EXPECT_GE(ticks.back() - restartedAt, 90);
    Sup->SetCalibrating(false);
}

} // namespace

#include "SetupSupporterTest.moc"
