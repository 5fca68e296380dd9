// Runs the program's own main and closes its main window by itself, so that a test can watch the program
// end. Arguments: how the window is closed, "close" (the window's Close), "exit" (File > Exit) or
// "closebox" (the title bar's close button, through the window system); after how many milliseconds of
// running; and optionally "support", to open both support windows from the Help menu first. It prints how
// many windows there were, and how many of them were shown, when it closed the main window, and how many
// are left after the message loop. With the one argument "unreadable" the main window's description is
// replaced by one that cannot be read; every box shown is printed as "box: <caption>: <text>" and answered
// with OK. The probe ends with main's exit code.

#include "app/Template.h"

#include "platform/Dialogs.h"
#include "platform/Forms.h"

#include <QApplication>
#include <QCoreApplication>
#include <QByteArray>
#include <QResource>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

int SettingsMain();

// The resource's clean-up function is declared where the macro stands, so it must stand outside the
// anonymous namespace.
static void RemoveTheProgramsDescriptions()
{
    Q_CLEANUP_RESOURCE(forms);
}

namespace {
void CloseMainWindow(const QByteArray& how)
{
    int shown = 0;
    for (int i = 0; i < Screen->FormCount(); ++i)
        shown += Screen->Forms(i)->Visible() ? 1 : 0;
    std::printf("windows at close: %d, shown: %d\n", Screen->FormCount(), shown);
    std::fflush(stdout);
    if (how == "exit") {
        MainForm->Exit2->Click();
    } else if (how == "closebox") {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowTitle() == MainForm->Caption())
                window->close();
    } else {
        MainForm->Close();
    }
}

QByteArray Close;
int Delay = 0;
bool OpenSupport = false;

// The timer fires once the program's message loop runs, when its main window exists.
void StartTheCloseTimer()
{
    QTimer::singleShot(Delay, [] {
        if (OpenSupport) {
            MainForm->Howtousethisprogram1->Click();
            MainForm->TechnicalSupport1->Click();
        }
        CloseMainWindow(Close);
    });
}

void ReplaceTheDescription()
{
    RemoveTheProgramsDescriptions();
    if (!QResource::registerResource(QStringLiteral(UNREADABLE_DESCRIPTION))) {
        std::fprintf(stderr, "cannot register %s\n", UNREADABLE_DESCRIPTION);
        std::exit(2);
    }
    SetDialogHandler([](const TDialogRequest& request) {
        std::printf("box: %s: %s\n", qPrintable(request.Caption), qPrintable(request.Text));
        std::fflush(stdout);
        return IDOK;
    });
}
} // namespace

int main(int argc, char** argv)
{
    const QByteArray how = argc > 1 ? QByteArray(argv[1]) : QByteArray("close");
    if (how == "unreadable") {
        ReplaceTheDescription();
        return SettingsMain();
    }
    Close = how;
    Delay = argc > 2 ? std::atoi(argv[2]) : 0;
    OpenSupport = argc > 3 && QByteArray(argv[3]) == "support";
    // The timer can only start with the application the program's main makes.
    qAddPreRoutine(StartTheCloseTimer);
    const int code = SettingsMain();
    std::printf("windows left: %d\n", Screen->FormCount());
    return code;
}
