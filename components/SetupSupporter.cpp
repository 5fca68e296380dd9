/*
 * Builds a help window, a support window and a header caption onto the application's main form
 * once the application first goes idle. When OnGetCardString is assigned, it also adds a card-list
 * window and a File menu entry that opens it. A hidden window's timer then drives two jobs:
 * showing the help window one tick after the build, and repeated calibration passes that write one
 * line per channel into every registered result memo. The timer runs only while FHelpPending or
 * FCalibrating is set, and UpdateTimer must be called after either changes. Exceptions from a tick
 * are caught and shown rather than passed to the message loop.
 */
#include "components/SetupSupporter.h"

#include "platform/Dialogs.h"
#include "platform/FormReader.h"
#include "platform/Menus.h"

#include "driver/Halvex.h"

namespace {

// Every set and kill below uses this one id, so UpdateTimer replaces the running timer instead of
// adding a second one.
constexpr uintptr_t TimerId = 1;
// Also the pace of calibration: while calibrating, a pass runs about ten times a second.
constexpr unsigned TimerIntervalMs = 100;

// Runs during static initialisation; nothing reads the value, which exists only so that both
// registrations happen.
[[maybe_unused]] const bool SupporterEventsRegistered
    = RegisterEventType<TPCIEvent>() && RegisterEventType<TCalibEvent>();

} // namespace

// Every message to the hidden window goes to TimerWndProc; no timer is started until UpdateTimer
// finds a flag set.
TSetupSupporter::TSetupSupporter(TComponent* owner)
    : TComponent(owner), FTimerWindow(std::make_unique<THiddenWindow>([this](TMessage& message) {
          TimerWndProc(message);
      }))
{
}

TSetupSupporter::~TSetupSupporter()
{
    // Only stopping: restarting the timer for a help window that can no longer be shown would be useless,
    // and could raise while the supporter goes.
    FCalibrating = false;
    FTimerWindow->KillTimer(TimerId);
}

// UpdateTimer kills and re-sets the timer, so a running interval starts over from this call.
void TSetupSupporter::SetOnBeginCalib(const TNotifyEvent& event)
{
    FOnBeginCalib = event;
    UpdateTimer();
}

QString TSetupSupporter::CardName() const
{
    return FUseCardNameB ? FCardNameB : FCardNameA;
}

void TSetupSupporter::ApplicationIdle(TObject* Sender, bool&)
{
    // The idle handler is cleared first so the build is attempted once per assignment;
    // BuildSupport's FBuilt check stops any repeat.
    if (auto* application = qobject_cast<TApplication*>(Sender))
        application->OnIdle = TIdleEvent();
    BuildSupport();
}

void TSetupSupporter::BuildSupport()
{
    TForm* mainForm = Application->MainForm();
    // FBuilt is set only after these checks pass, so a call made before a main form exists can
    // still build on a later call.
    if (IsDesigning() || FBuilt || !mainForm)
        return;
    FBuilt = true;
    // Taken once: later changes of the names don't reach the texts built here.
    const QString cardName = CardName();

    auto* header = new TLabel(mainForm);
    header->SetName(QStringLiteral("HeaderLabel"));
    header->SetParent(mainForm);
    header->SetAlign(alTop);
    header->SetAlignment(taCenter);
    header->Font()->SetName(QStringLiteral("Tahoma"));
    header->Font()->SetSize(18);
    header->Font()->SetStyle(TFontStyles(fsBold));
    header->Font()->SetColor(clBlack);
    FHeaderLabel = header;

    // ListsCards uses the same test as the card-list branch below, so the help document and the
    // built windows agree on whether cards are listed.
    THelpTopic topic;
    topic.CompanyName = FCompanyName;
    topic.CardName = cardName;
    topic.Series = FSeries;
    topic.MultiPort = FMultiPort;
    topic.ListsCards = static_cast<bool>(OnGetCardString);
    FHelpForm = THelpForm::Create(mainForm, HelpDocument(topic), Screen->Width(), Screen->Height());

    FTechForm = TTechForm::Create(mainForm, SupportText(FCompanyName, FCallHow),
                                  TNotifyEvent(this, &TSetupSupporter::CloseButtonClick));

    // found starts true, so without a card handler the header reads as found; it can turn false
    // only inside the branch that creates FPCIForm, so the else branch below always has that
    // window.
    bool found = true;
    if (OnGetCardString) {
        AddDisplayPCIEntry(mainForm, cardName);
        FPCIForm = TPCIForm::Create(mainForm, cardName, TNotifyEvent(this, &TSetupSupporter::CloseButtonClick));
        found = FillCardList();
    }

    // For a card named AB12 with FSeries set: "AB12 Series Settings Program", or "No AB12 Series
    // Card Found" when none is listed.
    const QString series = FSeries ? QStringLiteral(" Series") : QString();
    if (found) {
        header->SetCaption(cardName + series + QStringLiteral(" Settings Program"));
    } else {
        FPCIForm->PCIMemo->SetText(QStringLiteral("No Card Found"));
        header->SetCaption(QStringLiteral("No ") + cardName + (FSeries ? QStringLiteral(" Series Card") : QString())
                           + QStringLiteral(" Found"));
    }

    // Help is not shown during the build; the first tick, 100 ms later and back in the message
    // loop, shows it.
    FHelpPending = true;
    UpdateTimer();
}

void TSetupSupporter::AddDisplayPCIEntry(TForm* mainForm, const QString& cardName)
{
    // The entry goes only under the first top-level item captioned exactly "&File", at position 0
    // so it heads that menu; without a menu or such an item nothing is added.
    TMainMenu* menu = mainForm->Menu();
    if (!menu)
        return;
    TMenuItem* bar = menu->Items();
    for (int i = 0; i < bar->Count(); ++i) {
        TMenuItem* fileItem = bar->Items(i);
        if (fileItem->Caption() != QLatin1String("&File"))
            continue;
        auto* entry = new TMenuItem(fileItem);
        entry->SetName(QStringLiteral("DisplayPCI"));
        entry->SetCaption(QStringLiteral("Display ") + cardName + QStringLiteral(" Cards Installed"));
        entry->OnClick = TNotifyEvent(this, &TSetupSupporter::DisplayPCIClick);
        fileItem->Insert(0, entry);
        return;
    }
}

bool TSetupSupporter::FillCardList()
{
    Halvex::LoadDriverLibrary();
    // Without the library, or without its card count, no card can be listed.
    if (!Halvex::GetNumCards)
        return false;
    // A negative count is treated like zero: no card listed.
    const int32_t count = Halvex::GetNumCards();
    if (count <= 0)
        return false;
    bool found = false;
    TStrings* lines = FPCIForm->PCIMemo->Lines();
    // Cleared first, so the memo holds only card lines; indexes 0 to count-1 are asked for, and
    // empty answers are skipped without ending the loop.
    lines->Clear();
    for (int32_t index = 0; index < count; ++index) {
        const QString line = OnGetCardString(this, index);
        if (line.isEmpty())
            continue;
        lines->Add(line);
        found = true;
    }
    return found;
}

void TSetupSupporter::DisplayPCIClick(TObject*)
{
    if (FPCIForm)
        FPCIForm->Show();
}

// Shared by both windows' close buttons; it hides whichever control directly contains the clicked
// button.
void TSetupSupporter::CloseButtonClick(TObject* Sender)
{
    auto* button = qobject_cast<TControl*>(Sender);
    if (button && button->Parent())
        button->Parent()->Hide();
}

void TSetupSupporter::UpdateTimer()
{
    // A stopped timer stays stopped when both flags are clear; failing to start one raises, and
    // callers inside a tick hand that to ShowTickError.
    FTimerWindow->KillTimer(TimerId);
    if ((FCalibrating || FHelpPending) && !FTimerWindow->SetTimer(TimerId, TimerIntervalMs))
        throw EOutOfResources(QStringLiteral("Not enough timers available"));
}

bool TSetupSupporter::TimerRunning() const
{
    return FTimerWindow->TimerRunning(TimerId);
}

void TSetupSupporter::TimerWndProc(TMessage& message)
{
    // Only timer ticks are handled here; any other message keeps the hidden window's default
    // handling.
    if (message.Msg != WM_TIMER) {
        THiddenWindow::DefWindowProc(message);
        return;
    }
    try {
        TimerTick();
    } catch (const std::exception& error) {
        ShowTickError(error);
    } catch (...) {
        // Nothing may escape into the message loop; what isn't one of ours is shown as the unknown
        // failure it is.
        ShowTickError(Exception(QStringLiteral("Unknown exception in a timer tick")));
    }
    message.Result = 0;
}

void TSetupSupporter::ShowTickError(const std::exception& error)
{
    // The exception display is modal and runs a nested message loop: without a pause, every further tick
    // that fails would open another display on top of it.
    FTimerWindow->KillTimer(TimerId);
    Application->HandleException(error);
    try {
        // The restart follows the flags as they stand after the failed tick, so a failing
        // calibration pass is retried on the next tick once the user has closed the display.
        UpdateTimer();
    } catch (const EOutOfResources& timerError) {
        // When the tick failed for want of a timer, the user has just been told so: asking again may
        // succeed, but failing again is the same news.
        if (!dynamic_cast<const EOutOfResources*>(&error))
            Application->HandleException(timerError);
    }
}

void TSetupSupporter::TimerTick()
{
    // A pending help window takes the whole tick: it is shown once, the flag is cleared, and the
    // timer stops unless calibration is running; calibration waits for the next tick.
    if (FHelpPending) {
        if (FHelpForm)
            FHelpForm->Show();
        FHelpPending = false;
        UpdateTimer();
        return;
    }
    CalibrationPass();
}

void TSetupSupporter::SetCalibrating(bool calibrating)
{
    // An unchanged value is ignored, so the timer's interval is not restarted.
    if (calibrating == FCalibrating)
        return;
    FCalibrating = calibrating;
    UpdateTimer();
}

void TSetupSupporter::CalibrationPass()
{
    // Called at the start of every pass, not only the first.
    if (FOnBeginCalib)
        FOnBeginCalib(this);
    if (!OnGetCalibString) {
        SetCalibrating(false);
        Application->MessageBox(QStringLiteral("Error: calibration begun, but OnGetCalibString isn't assigned."),
                                QStringLiteral("OnGetCalibString Not Assigned"),
                                MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST | MB_SETFOREGROUND);
        ResetCalibration();
        return;
    }
    // Each registered control to hide is hidden again on every pass.
    for (const TCalibEntry& entry : FCalibEntries)
        if (entry.Hidden)
            entry.Hidden->Hide();
    // Passed by reference to every channel's call; whatever it holds after the last channel
    // decides. With FChannels at zero or less no call is made and it stays true, so the failure
    // box opens.
    bool itsAllBad = true;
    for (int channel = 0; channel < FChannels; ++channel) {
        const QString text = OnGetCalibString(this, static_cast<uint8_t>(channel), itsAllBad);
        ShowChannelLine(channel, text);
    }
    if (!itsAllBad)
        return;
    // Stopped before the box opens, so no tick arrives while it is open.
    SetCalibrating(false);
    const int answer = Application->MessageBox(
        QStringLiteral("Total A/D failure. The card may not be installed, or it may be installed at a different "
                       "base address."),
        QStringLiteral("Total A/D failure"),
        MB_RETRYCANCEL | MB_DEFBUTTON2 | MB_ICONEXCLAMATION | MB_TOPMOST | MB_SETFOREGROUND);
    // Retry re-arms the timer; cancel, the default button, restores the Start buttons and stops.
    if (answer == IDRETRY)
        SetCalibrating(true);
    else
        ResetCalibration();
}

void TSetupSupporter::ShowChannelLine(int channel, const QString& text)
{
    // Channel 3 with the text 1.25 gives "Channel 3", a tab, then "1.25".
    const QString line = QStringLiteral("Channel ") + QString::number(channel) + u'\t' + text;
    for (const TCalibEntry& entry : FCalibEntries) {
        if (!entry.Results)
            continue;
        TStrings* lines = entry.Results->Lines();
        // The list is made with a line for every channel; the supporter never adds lines, and a list
        // too short raises.
        lines->SetString(channel, line);
    }
}

void TSetupSupporter::ResetCalibration()
{
    // Only with FChangeButtons set: each entry with a button gets back OnStartButtonClick and the
    // Start caption; the timer stops either way.
    if (FChangeButtons) {
        for (const TCalibEntry& entry : FCalibEntries) {
            if (!entry.Button)
                continue;
            entry.Button->OnClick = OnStartButtonClick;
            entry.Button->SetCaption(QStringLiteral("Start"));
        }
    }
    SetCalibrating(false);
}

void TSetupSupporter::AddCalibEntry(TMemo* results, TButton* button, TControl* hidden)
{
    // Entries are appended in call order, without a duplicate check; the pointers are stored as
    // given.
    FCalibEntries.push_back(TCalibEntry{results, button, hidden});
}

REGISTER_COMPONENT_CLASS(TSetupSupporter);
