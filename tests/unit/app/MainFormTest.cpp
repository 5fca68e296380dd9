// The main window as its compiled-in description makes it, and the program's end when it closes.

#include "app/Template.h"

#include "platform/FormReader.h"
#include "platform/Jpeg.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Lets gtest print a QString in failure messages as a quoted string of its text instead of its raw
// bytes.
void PrintTo(const QString& text, std::ostream* out) { *out << testing::PrintToString(text.toStdString()); }

namespace {

// Handling one event can post another, such as a show that leads to a paint, so several rounds of
// event processing are run rather than one.
void Flush()
{
    // Five rounds is a fixed count, not a wait until the queue is empty; an effect that needs more
    // rounds would not be seen by the tests.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class MainFormTest : public testing::Test {
protected:
    // Every test reads the form's fields, and all of them are only set once the description has
    // been read; a failure here ends the test before any of them runs.
    void SetUp() override { ASSERT_TRUE(Form->ReadDescription()) << "no description compiled in for TMainForm"; }
    // The form is destroyed first and then the events its destruction posted are handled, so that
    // nothing from this test is still queued when the next one starts.
    void TearDown() override
    {
        Form.reset();
        Flush();
    }

    // The form is made with no owner, so this pointer alone owns it, and each test gets a fresh
    // one.
    std::unique_ptr<TMainForm> Form = std::make_unique<TMainForm>(nullptr);
};

TEST_F(MainFormTest, HasTheWindowsStoredAttributes)
{
    EXPECT_EQ(Form->Name(), "MainForm");
    EXPECT_EQ(Form->Caption(), "Setup");
    EXPECT_EQ(Form->ClientWidth(), 823);
    EXPECT_EQ(Form->ClientHeight(), 602);
    EXPECT_EQ(Form->BorderStyle(), bsSingle);
    EXPECT_EQ(Form->Position(), poScreenCenter);
    EXPECT_EQ(Form->WindowState(), wsMaximized);
    EXPECT_EQ(Form->Align(), alClient);
    EXPECT_EQ(Form->Color(), 0xFFFFFF);
    EXPECT_FALSE(Form->OldCreateOrder());
    EXPECT_EQ(Form->PixelsPerInch(), 96);
    EXPECT_EQ(Form->TextHeight(), 13);
    EXPECT_FALSE(Form->Visible()) << "the window shows when the message loop starts, not while it loads";

    const TFont* font = Form->Font();
    EXPECT_EQ(font->Name(), "MS Sans Serif");
    EXPECT_EQ(font->Height(), -11);
    EXPECT_EQ(font->Color(), clWindowText);
    EXPECT_EQ(font->Charset(), 1);
    EXPECT_EQ(font->Style(), TFontStyles());
}

TEST_F(MainFormTest, EveryComponentIsOwnedByTheWindowAndDoneLoading)
{
    ASSERT_GT(Form->ComponentCount(), 0);
    EXPECT_FALSE(Form->IsLoading());
    for (int i = 0; i < Form->ComponentCount(); ++i) {
        const TComponent* component = Form->Components(i);
        EXPECT_EQ(component->Owner(), Form.get()) << component->Name().toStdString();
        EXPECT_FALSE(component->IsLoading()) << component->Name().toStdString();
    }
}

// Member pointers let one table name the form's menu fields and then look them up on the form
// instance of the running test.
struct MenuEntry {
    TMenuItem* TMainForm::*Field;
    QString Caption;
    std::vector<TMenuItem* TMainForm::*> Items;
};

TEST_F(MainFormTest, TheMenuBarHasFileAndHelpWithTheirItems)
{
    ASSERT_NE(Form->MainMenu1, nullptr);
    EXPECT_EQ(Form->Menu(), Form->MainMenu1);
    // The table's order is the menu bar's order: File first, then Help, each with its items in
    // their order.
    const std::vector<MenuEntry> bar{
        {&TMainForm::File1, "&File", {&TMainForm::Exit2}},
        {&TMainForm::Help1, "&Help", {&TMainForm::Howtousethisprogram1, &TMainForm::TechnicalSupport1}},
    };
    const TMenuItem* root = Form->MainMenu1->Items();
    ASSERT_EQ(root->Count(), static_cast<int>(bar.size()));
    for (size_t i = 0; i < bar.size(); ++i) {
        TMenuItem* menu = root->Items(static_cast<int>(i));
        // Applies the member pointer to this test's form, so the item found in the menu tree must
        // be the very object held in that field.
        EXPECT_EQ(menu, Form.get()->*bar[i].Field);
        EXPECT_EQ(menu->Caption(), bar[i].Caption);
        ASSERT_EQ(menu->Count(), static_cast<int>(bar[i].Items.size())) << bar[i].Caption.toStdString();
        for (size_t j = 0; j < bar[i].Items.size(); ++j)
            EXPECT_EQ(menu->Items(static_cast<int>(j)), Form.get()->*bar[i].Items[j]);
    }
    EXPECT_EQ(Form->Exit2->Caption(), "&Exit");
    EXPECT_EQ(Form->Howtousethisprogram1->Caption(), "H&ow to use this program");
    EXPECT_EQ(Form->TechnicalSupport1->Caption(), "&Technical Support");
}

// The window's handler of that name, as the description binds it: the window's method by its index.
TNotifyEvent HandlerNamed(TMainForm* form, const char* name)
{
    // The signature must be written in full, here "Name(TObject*)"; indexOfMethod gives -1 for a
    // name the form does not have, and EXPECT_GE reports that without stopping the test.
    const int index = form->metaObject()->indexOfMethod((QByteArray(name) + "(TObject*)").constData());
    EXPECT_GE(index, 0) << name;
    return FormReaderDetail::BindMethod<void, TObject*>(form, index);
}

TEST_F(MainFormTest, TheMenuItemsAndCreationAreBoundToTheWindowsHandlers)
{
    const struct {
        TMenuItem* Item;
        const char* Handler;
    } bindings[] = {{Form->Exit2, "Exit2Click"},
                    {Form->Howtousethisprogram1, "Howtousethisprogram1Click"},
                    {Form->TechnicalSupport1, "TechnicalSupport1Click"}};
    // The handler the reader bound must equal one built now from the same method index; comparing
    // the two TNotifyEvent values checks both the target form and the method.
    for (const auto& binding : bindings)
        EXPECT_TRUE(binding.Item->OnClick == HandlerNamed(Form.get(), binding.Handler)) << binding.Item->Name().toStdString();
    // The top-level menus only open their submenus, so no click handler is bound to them and their
    // OnClick tests false.
    EXPECT_FALSE(Form->File1->OnClick);
    EXPECT_FALSE(Form->Help1->OnClick);
    EXPECT_TRUE(Form->OnCreate == HandlerNamed(Form.get(), "FormCreate"));
}

TEST_F(MainFormTest, TheBoardImageHoldsThePhotographAtItsDesignedPlace)
{
    TBoardImage* board = Form->BoardImage1;
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->ClassName(), "TBoardImage");
    EXPECT_EQ(board->Parent(), Form.get());
    EXPECT_EQ(board->Owner(), Form.get());
    // The control's size is the picture's own 600 by 401, which is why the destination rectangle
    // below starts at the origin with that same size.
    EXPECT_EQ(board->BoundsRect(), Bounds(162, 122, 600, 401));
    EXPECT_TRUE(board->Stretch());
    EXPECT_FALSE(board->AutoSize());
    EXPECT_EQ(board->Menu(), Form->MainMenu1);
    ASSERT_NE(board->Picture()->Graphic(), nullptr);
    EXPECT_EQ(board->Picture()->Graphic()->ClassName(), "TJPEGImage");
    EXPECT_EQ(board->Picture()->Width(), 600);
    EXPECT_EQ(board->Picture()->Height(), 401);
    // The ratio is height over width: 401 / 600, about 0.668.
    EXPECT_DOUBLE_EQ(board->AspectRatio(), 401.0 / 600.0);
    EXPECT_EQ(board->DestRect(), Rect(0, 0, 600, 401)) << "the picture fills the control at its own size";
    EXPECT_TRUE(board->ControlStyle() & csOpaque);
    // The designed place is only recorded at the first paint, so a form that was never shown has
    // recorded nothing yet.
    EXPECT_FALSE(board->PositionRecorded());
}

TEST_F(MainFormTest, TheFirstPaintRecordsTheDesignedPlaceAndCentresTheImageOnTheOuterWindow)
{
    // Showing the form and handling the events that follow brings the first paint, which records
    // the place and moves the image.
    Form->SetVisible(true);
    Flush();
    TBoardImage* board = Form->BoardImage1;
    ASSERT_TRUE(board->PositionRecorded());
    EXPECT_EQ(board->DesignedLeft(), 162);
    EXPECT_EQ(board->DesignedTop(), 122);
    // The image is centred on the outer window, not on its client area: with an outer width of
    // 1000, the expected left is Div(400, 2).
    EXPECT_EQ(board->Left(), Div(Form->Width() - 600, 2));
    EXPECT_EQ(board->Top(), Div(Form->Height() - 401, 2));
}

TEST_F(MainFormTest, ExitClosesTheWindow)
{
    Form->SetVisible(true);
    Flush();
    // The click runs Exit2Click, which is bound to the item as the test above checks.
    Form->Exit2->Click();
    Flush();
    // Not the application's main window here, so closing it hides it.
    EXPECT_FALSE(Form->Visible());
}

// ----- The program's end -----------------------------------------------------------------------------------

struct RunResult {
    // The defaults describe a process that never started: not finished, a crash status and code
    // -1.
    bool Finished = false;
    QProcess::ExitStatus Status = QProcess::CrashExit;
    int Code = -1;
    QString Output;
    QString Errors;
};

RunResult RunProgram(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    RunResult result;
    if (!process.waitForStarted(10000))
        return result;
    result.Finished = process.waitForFinished(timeoutMs);
    // A process that outlived the timeout is killed, so none is left running; its status and code
    // then come from that kill.
    if (!result.Finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    result.Status = process.exitStatus();
    result.Code = process.exitCode();
    result.Output = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.Errors = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// How and AfterMs become the probe's first two arguments, and OpenSupportWindows adds a third,
// "support".
struct CloseCase {
    const char* Name;
    const char* How;
    int AfterMs;
    bool OpenSupportWindows;
};

// Only the case's name is printed, which keeps failure messages short.
void PrintTo(const CloseCase& close, std::ostream* out) { *out << close.Name; }

class ProgramEndTest : public testing::TestWithParam<CloseCase> {};

// The program as it starts, with its main window closed by itself once the loop runs: at once, or after
// the first idle moment has built the support windows and both are open. The loop ends whatever other
// window is shown, every window is destroyed, and the process exits normally with code 0.
TEST_P(ProgramEndTest, ClosingTheMainWindowEndsTheProgramWithExitCodeZero)
{
    const CloseCase& c = GetParam();
    QStringList arguments{QString::fromLatin1(c.How), QString::number(c.AfterMs)};
    if (c.OpenSupportWindows)
        arguments << QStringLiteral("support");
    const RunResult run = RunProgram(QStringLiteral(SETTINGS_CLOSE_PROBE), arguments, 30000);
    ASSERT_TRUE(run.Finished) << "the program did not end; its errors:\n" << run.Errors.toStdString();
    EXPECT_EQ(run.Status, QProcess::NormalExit) << run.Errors.toStdString();
    EXPECT_EQ(run.Code, 0) << run.Errors.toStdString();
    // The probe writes exactly two lines: the second counts the windows left, and the first ends
    // with the number of windows that were shown.
    const QStringList lines = run.Output.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.Output.toStdString();
    EXPECT_EQ(lines[1], "windows left: 0");
    if (c.OpenSupportWindows) {
        // section with -1 takes the last space-separated word, so for a first line ending in " 3"
        // it gives "3".
        EXPECT_EQ(lines[0].section(u' ', -1).toInt(), 3) << "the main window and both support windows were shown";
    }
}

// The name generator turns each case's Name into the test's name, for example
// ProgramEndTest/ClosingTheMainWindowEndsTheProgramWithExitCodeZero/CloseAtOnce.
INSTANTIATE_TEST_SUITE_P(
    Ways, ProgramEndTest,
    testing::Values(CloseCase{"CloseAtOnce", "close", 0, false}, CloseCase{"ExitAtOnce", "exit", 0, false},
                    CloseCase{"CloseBoxAtOnce", "closebox", 0, false},
                    CloseCase{"CloseAmongSupportWindows", "close", 500, true},
                    CloseCase{"ExitAmongSupportWindows", "exit", 500, true},
                    CloseCase{"CloseBoxAmongSupportWindows", "closebox", 500, true}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.Name); });

// A main-window description that cannot be read: the program's main shows the error once in the
// application's standard exception display, writes it on standard error and ends with a non-zero code,
// without aborting.
TEST(Program, AnUnreadableDescriptionIsShownAndEndsTheProgramWithAnError)
{
    const RunResult run = RunProgram(QStringLiteral(SETTINGS_CLOSE_PROBE), {QStringLiteral("unreadable")}, 30000);
    ASSERT_TRUE(run.Finished) << "the program did not end; its errors:\n" << run.Errors.toStdString();
    EXPECT_EQ(run.Status, QProcess::NormalExit) << run.Errors.toStdString();
    EXPECT_NE(run.Code, 0);
    // The probe writes one line for each message box it is asked to show, so a single line means
    // the error was shown exactly once.
    const QStringList boxes = run.Output.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(boxes.size(), 1) << run.Output.toStdString();
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("box: Settings: "))) << boxes[0].toStdString();
    const QString message = boxes[0].mid(QStringLiteral("box: Settings: ").size());
    // More than one character, so that a message made of nothing but a final period does not pass.
    EXPECT_GT(message.size(), 1);
    const QStringList errors = run.Errors.split(u'\n', Qt::SkipEmptyParts);
    // The error line drops the box's final period, if there is one: for the message "Bad file."
    // the test looks for a line starting "Settings: Bad file".
    const QString expected = QStringLiteral("Settings: ") + message.chopped(message.endsWith(u'.') ? 1 : 0);
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const QString& line) { return line.startsWith(expected); }))
        << run.Errors.toStdString();
}

// The real program loads its description and keeps running until its window is closed.
TEST(Program, StartsAndRunsUntilItsWindowCloses)
{
    // Here an ending is the failure: the program must still be running after 1.5 seconds, and
    // RunProgram then kills it.
    const RunResult run = RunProgram(QStringLiteral(SETTINGS_PROGRAM), {}, 1500);
    EXPECT_FALSE(run.Finished) << "ended by itself with code " << run.Code << "; its errors:\n"
                               << run.Errors.toStdString();
}

} // namespace
