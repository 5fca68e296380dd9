// The program in a Wayland session, with a real compositor (weston, headless, with Xwayland): where the
// session offers an X display it runs there as an X11 client, shows its windows, and ends with exit
// code 0 when its main window is closed; without one it still starts, on Wayland, and says on standard
// error what will not work.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

namespace {

const QString kMainTitle = QStringLiteral("Setup");
const QString kHelpTitle = QStringLiteral("Instructions for Settings utility");

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

// A headless weston with Xwayland, in a runtime folder of its own. Its X display is Xwayland's,
// started by weston on the first X client.
class WestonSession {
public:
    WestonSession()
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        const QString logs = QStringLiteral(SETTINGS_E2E_OUTPUT_DIR "/e2e-shots/wayland/") + QString::fromUtf8(test->name());
        QDir(logs).removeRecursively();
        QDir().mkpath(logs);
        FLogs = logs;
        QFile::setPermissions(FRuntime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        FWeston.setProcessEnvironment(BaseEnvironment());
        FWeston.setProcessChannelMode(QProcess::MergedChannels);
        FWeston.setStandardOutputFile(FLogs + QStringLiteral("/weston.log"));
        FWeston.start(QStringLiteral("weston"),
                      {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--xwayland"),
                       QStringLiteral("--socket=") + Socket(), QStringLiteral("--width=1024"),
                       QStringLiteral("--height=768"), QStringLiteral("--idle-time=0")});
        FStarted = FWeston.waitForStarted(10000)
                   && WaitUntil([&] { return XDisplay().has_value() || FWeston.state() == QProcess::NotRunning; }, 20s)
                   && XDisplay().has_value();
    }

    ~WestonSession()
    {
        FWeston.terminate();
        if (!FWeston.waitForFinished(5000)) {
            FWeston.kill();
            FWeston.waitForFinished(3000);
        }
    }

    bool Started() const { return FStarted; }
    QString Socket() const { return QStringLiteral("settings-wayland"); }
    const QString& Logs() const { return FLogs; }

    // Xwayland's display, as weston announces it.
    std::optional<QString> XDisplay() const
    {
        QFile log(FLogs + QStringLiteral("/weston.log"));
        if (!log.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("xserver listening on display (:\\d+)")).match(QString::fromUtf8(log.readAll()));
        if (!match.hasMatch())
            return std::nullopt;
        return match.captured(1);
    }

    // The session's environment as a desktop gives it to its programs: no backend named for the toolkit.
    QProcessEnvironment BaseEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), FRuntime.path());
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), Socket());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
        return environment;
    }

    QProcessEnvironment WithXDisplay() const
    {
        QProcessEnvironment environment = BaseEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), XDisplay().value_or(QString()));
        return environment;
    }

    // The X window with exactly this title on Xwayland's display.
    std::optional<unsigned long> FindWindow(const QString& title) const
    {
        QProcess search;
        search.setProcessEnvironment(WithXDisplay());
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')});
        if (!search.waitForFinished(10000))
            return std::nullopt;
        bool ok = false;
        const unsigned long window = search.readAllStandardOutput().split('\n').value(0).trimmed().toULong(&ok);
        return ok ? std::optional<unsigned long>(window) : std::nullopt;
    }

    // Asks the window to close as a window manager's close box does: the WM_DELETE_WINDOW message.
    bool RequestClose(unsigned long window) const
    {
        xcb_connection_t* connection = xcb_connect(XDisplay().value_or(QString()).toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return false;
        }
        const auto atom = [&](const char* name) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
            const xcb_atom_t found = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
            std::free(reply);
            return found;
        };
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = static_cast<xcb_window_t>(window);
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        // A round trip before leaving: Xwayland was seen to pass on nothing of a request whose client
        // disconnected right after sending it, until the next input event came.
        const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(connection);
        xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection, cookie, nullptr);
        const bool sent = reply != nullptr;
        std::free(reply);
        xcb_disconnect(connection);
        return sent;
    }

private:
    QTemporaryDir FRuntime;
    QString FLogs;
    QProcess FWeston;
    bool FStarted = false;
};

class WaylandTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FWeston.Started()) << "weston with Xwayland did not start; see its log"; }

    void TearDown() override
    {
        if (FProgram.state() != QProcess::NotRunning) {
            FProgram.kill();
            FProgram.waitForFinished(3000);
        }
    }

    void Start(const QProcessEnvironment& environment)
    {
        FProgram.setProcessEnvironment(environment);
        FProgram.setReadChannel(QProcess::StandardError);
        FProgram.setStandardOutputFile(FWeston.Logs() + QStringLiteral("/program.log"));
        FProgram.start(QStringLiteral(SETTINGS_PROGRAM), {});
        ASSERT_TRUE(FProgram.waitForStarted(10000));
    }

    // What the program wrote to standard error so far, after a short wait for more.
    QString StandardError()
    {
        if (FProgram.state() == QProcess::Running)
            FProgram.waitForReadyRead(100);
        FError += QString::fromLocal8Bit(FProgram.readAllStandardError());
        return FError;
    }

    WestonSession FWeston;
    QProcess FProgram;
    QString FError;
};

TEST_F(WaylandTest, WithXwaylandTheProgramRunsOnItsDisplayShowsHelpAndEndsWithZeroWhenClosed)
{
    Start(FWeston.WithXDisplay());
    std::optional<unsigned long> main;
    ASSERT_TRUE(WaitUntil([&] { return (main = FWeston.FindWindow(kMainTitle)).has_value(); }, 30s))
        << "no window \"Setup\" on Xwayland's display " << FWeston.XDisplay()->toStdString() << "; standard error: "
        << StandardError().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return FWeston.FindWindow(kHelpTitle).has_value(); }, 30s))
        << "the help window did not open on Xwayland's display";
    ASSERT_TRUE(FWeston.RequestClose(*main));
    ASSERT_TRUE(FProgram.waitForFinished(15000)) << "closing the main window did not end the program";
    EXPECT_EQ(FProgram.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(FProgram.exitCode(), 0);
    EXPECT_FALSE(StandardError().contains(QStringLiteral("Wayland client"))) << StandardError().toStdString();
}

TEST_F(WaylandTest, WithoutAnXDisplayTheProgramStartsOnWaylandAndSaysWhatWillNotWork)
{
    Start(FWeston.BaseEnvironment());
    EXPECT_TRUE(WaitUntil([&] { return StandardError().contains(QStringLiteral("Wayland client")); }, 30s))
        << "standard error: " << StandardError().toStdString();
    EXPECT_TRUE(StandardError().contains(QStringLiteral("no X display"))) << StandardError().toStdString();
    EXPECT_TRUE(StandardError().contains(QStringLiteral("popups do not open beside")));
    EXPECT_TRUE(StandardError().contains(QStringLiteral("pointer's position")));
    // It keeps running: the main window was built and shown.
    EXPECT_FALSE(FProgram.waitForFinished(3000)) << "the program ended: " << StandardError().toStdString();
}

} // namespace
