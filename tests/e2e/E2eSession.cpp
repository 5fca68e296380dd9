/*
 * Runs each end-to-end test on its own Xvfb display with a window manager, then drives and
 * inspects the program under test through command-line X tools (xdotool, xprop, xwininfo, xev,
 * import), each started with the session's display environment. The constructor starts the server
 * and then the manager, retrying with a fresh server on failure; StartProgram then adds the
 * program, and the destructor stops program, manager and server in that order. Queries go through
 * Tool, which throws on a failing tool unless asked not to, and the waits poll such queries
 * through WaitUntil. Screenshots are grabbed as PNG bytes, saved numbered under the shots folder,
 * and decoded to RGB32 images.
 */
#include "tests/e2e/E2eSession.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <xcb/xcb.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Limit for starting any process and for one tool run to finish; a tool still running after it is
// killed.
constexpr int kToolTimeoutMs = 15000;

// Every failure of the session is reported as std::runtime_error, which the constructor's retry
// loop catches.
[[noreturn]] void Fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

// A test name as a folder name: "Suite/Case.Name/0" becomes "Suite_Case.Name_0".
QString FolderName(const QString& name)
{
    QString folder = name;
    // Each character outside letters, digits, dot, underscore and hyphen becomes one underscore,
    // so distinct names can map to one folder.
    folder.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return folder;
}

// xdotool matches titles with POSIX extended expressions: the title's own special characters are
// taken literally.
QString LiteralPattern(const QString& text)
{
    // Example: "a.b (x)" becomes "a\.b \(x\)", which FindWindow then anchors with ^ and $.
    QString pattern;
    for (QChar c : text) {
        if (QStringLiteral(".[]{}()\\*+?^$|").contains(c))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern;
}

std::vector<WindowId> WindowIds(const QByteArray& output)
{
    std::vector<WindowId> windows;
    // Lines that are not a whole number, such as the empty line after the last newline, are
    // skipped.
    for (const QByteArray& line : output.split('\n')) {
        bool ok = false;
        const WindowId id = line.trimmed().toULong(&ok);
        if (ok)
            windows.push_back(id);
    }
    return windows;
}

// Example: 4194316 becomes "0x40000c", the form xwininfo -id and xprop -id take here.
QString Hex(WindowId window) { return QStringLiteral("0x%1").arg(window, 0, 16); }

// The number that follows `label` in xwininfo's report.
int XwininfoNumber(const QString& report, const QString& label)
{
    // The label is escaped and followed by a colon and an optional sign; "Width: 640" gives 640,
    // and a missing field throws.
    const QRegularExpression field(QRegularExpression::escape(label) + QStringLiteral(":\\s*(-?\\d+)"));
    const QRegularExpressionMatch match = field.match(report);
    if (!match.hasMatch())
        Fail(QStringLiteral("xwininfo reported no %1").arg(label));
    return match.captured(1).toInt();
}

} // namespace

void ExpectFillsTheWorkArea(const WindowGeometry& window, const QRect& workArea)
{
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    // QRect::contains of a rectangle holds only when the whole of it lies inside, borders
    // included.
    EXPECT_TRUE(window.Frame.contains(workArea))
        << "the frame " << text(window.Frame) << " leaves part of the work area " << text(workArea) << " uncovered";
    EXPECT_TRUE(workArea.contains(window.Client))
        << "the client area " << text(window.Client) << " reaches past the work area " << text(workArea);
}

E2eSession::E2eSession(const QString& name, QSize screenSize)
    : FName(FolderName(name)), FScreenSize(screenSize)
{
    // Each window manager's runs keep their shots apart.
    const QString output = QStringLiteral(SETTINGS_E2E_OUTPUT_DIR);
    // Reading the manager's name here throws for an unknown SETTINGS_E2E_WM before any folder is
    // made or process started.
    const QString manager = QLatin1String(SessionWindowManager().Name);
    FShotsDir = output + QStringLiteral("/e2e-shots/%1/").arg(manager) + FName;
    // Shots of an earlier run with the same name and manager are removed, so the numbering starts
    // over at 01.
    QDir(FShotsDir).removeRecursively();
    if (!QDir().mkpath(FShotsDir))
        Fail(QStringLiteral("cannot create %1").arg(FShotsDir));
    // Qt wants a private runtime folder (mode 0700); one per session keeps runs apart.
    FRuntimeDir = output + QStringLiteral("/e2e-runtime/%1/").arg(manager) + FName;
    // Both the folder and its permissions must succeed; a folder left with wider permissions also
    // fails the session.
    if (!QDir().mkpath(FRuntimeDir)
        || !QFile::setPermissions(FRuntimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        Fail(QStringLiteral("cannot create %1").arg(FRuntimeDir));
    // On a busy machine a display can be lost between the server naming it and the window manager
    // connecting (another server taking the number); a fresh server on another number then does.
    constexpr int attempts = 3;
    // StartServer and StartWindowManager replace FServer and FWindowManager, so each retry starts
    // from new processes; after the third failure the last error propagates.
    for (int attempt = 1;; ++attempt) {
        try {
            StartServer();
            StartWindowManager();
            return;
        } catch (const std::runtime_error&) {
            // Both are stopped before a retry so no half-started server keeps its display number.
            Stop(FWindowManager.get());
            Stop(FServer.get());
            if (attempt == attempts)
                throw;
        }
    }
}

E2eSession::~E2eSession()
{
    // The program goes first, then the manager, then the server, so no client outlives the display
    // it draws on.
    Stop(FProgram.get());
    Stop(FWindowManager.get());
    Stop(FServer.get());
}

void E2eSession::Stop(QProcess* process)
{
    // A session that never started the program, or whose process already ended, has nothing to
    // stop.
    if (process == nullptr || process->state() == QProcess::NotRunning)
        return;
    // terminate asks the process to end; kill follows only when it is still running after three
    // seconds.
    process->terminate();
    if (!process->waitForFinished(3000)) {
        process->kill();
        process->waitForFinished(3000);
    }
}

void E2eSession::StartServer()
{
    // The server picks a free display itself and writes its number to standard output (-displayfd),
    // so parallel sessions never race for one.
    FServer = std::make_unique<QProcess>();
    // The server's diagnostics land in xvfb.log beside the shots, which the failure messages point
    // to.
    FServer->setStandardErrorFile(FShotsDir + QStringLiteral("/xvfb.log"));
    const QString screen = QStringLiteral("%1x%2x24").arg(FScreenSize.width()).arg(FScreenSize.height());
    FServer->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                            QStringLiteral("0"), screen, QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp")});
    if (!FServer->waitForStarted(kToolTimeoutMs))
        Fail(QStringLiteral("cannot start Xvfb: %1").arg(FServer->errorString()));
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    // Output is gathered until a whole line has arrived; a server that ends first throws at once,
    // and one that prints nothing within the limit leaves `number` without a readable number.
    while (!number.contains('\n') && clock.elapsed() < kToolTimeoutMs) {
        if (FServer->state() == QProcess::NotRunning)
            Fail(QStringLiteral("Xvfb ended at start; see %1/xvfb.log").arg(FShotsDir));
        FServer->waitForReadyRead(200);
        number += FServer->readAllStandardOutput();
    }
    bool ok = false;
    // trimmed drops the newline, so "5\n" gives display ":5".
    const int display = number.trimmed().toInt(&ok);
    if (!ok)
        Fail(QStringLiteral("Xvfb named no display"));
    FDisplay = QStringLiteral(":%1").arg(display);
}

const E2eSession::WindowManager& E2eSession::SessionWindowManager()
{
    // Each is started as a desktop starts it, less what would put pixels of its own over the
    // program's windows: a compositor's shadows and fades.
    static const WindowManager managers[] = {
        // The system's configuration, not the user's, so that every run sees the same key bindings.
        {"openbox", QStringLiteral("openbox"),
         {QStringLiteral("--sm-disable"), QStringLiteral("--config-file"), QStringLiteral("/etc/xdg/openbox/rc.xml")}},
        // xfwm4 reads its settings over the session bus, and ends at start without one.
        {"xfwm4", QStringLiteral("dbus-run-session"),
         {QStringLiteral("--"), QStringLiteral("xfwm4"), QStringLiteral("--compositor=off")}},
        // metacity takes its compositor from its settings, where it writes the one asked for; without a
        // settings service to write to, it would keep compositing, shadows and all. Settings held in
        // memory take the choice, and leave the user's alone.
        {"metacity", QStringLiteral("env"),
         {QStringLiteral("GSETTINGS_BACKEND=memory"), QStringLiteral("metacity"), QStringLiteral("--sm-disable"),
          QStringLiteral("--compositor=none")}},
        {"icewm", QStringLiteral("icewm"), {}},
    };
    // An unset SETTINGS_E2E_WM selects openbox; the name must match one of the array's entries
    // exactly.
    const QString asked = qEnvironmentVariable("SETTINGS_E2E_WM", QStringLiteral("openbox"));
    for (const WindowManager& manager : managers) {
        if (asked == QLatin1String(manager.Name))
            return manager;
    }
    // Fail throws, so the function never falls off its end.
    Fail(QStringLiteral("SETTINGS_E2E_WM names no window manager the tests know: %1").arg(asked));
}

void E2eSession::StartWindowManager()
{
    const WindowManager& manager = SessionWindowManager();
    const QString name = QLatin1String(manager.Name);
    FWindowManager = std::make_unique<QProcess>();
    FWindowManager->setProcessEnvironment(DisplayEnvironment());
    FWindowManager->setProcessChannelMode(QProcess::MergedChannels);
    // Standard error is merged into standard output, so the manager's whole output lands in
    // <name>.log.
    FWindowManager->setStandardOutputFile(FShotsDir + QStringLiteral("/%1.log").arg(name));
    FWindowManager->start(manager.Program, manager.Arguments);
    if (!FWindowManager->waitForStarted(kToolTimeoutMs))
        Fail(QStringLiteral("cannot start %1: %2").arg(name, FWindowManager->errorString()));
    // The manager is ready once it announces itself and the work area on the root window.
    bool ready = false;
    WaitUntil(
        [&] {
            // A manager that ends ends the wait early with `ready` still false, which the check
            // after the wait turns into an error.
            if (FWindowManager->state() == QProcess::NotRunning)
                return true;
            // mayFail is set because xprop can report an error while the properties are not there
            // yet; only the printed text decides readiness.
            const QByteArray root = Tool(QStringLiteral("xprop"), {QStringLiteral("-root"),
                                                                  QStringLiteral("_NET_SUPPORTING_WM_CHECK"),
                                                                  QStringLiteral("_NET_WORKAREA")},
                                         true);
            ready = root.contains("_NET_SUPPORTING_WM_CHECK(WINDOW)") && root.contains("_NET_WORKAREA(CARDINAL) =");
            return ready;
        },
        10s);
    if (!ready)
        Fail(QStringLiteral("%1 did not start; see %2/%1.log").arg(name, FShotsDir));
}

QProcessEnvironment E2eSession::DisplayEnvironment() const
{
    // The system environment is kept and only display-related variables are changed, so tools
    // still find their programs and settings.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), FDisplay);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), FRuntimeDir);
    // Forcing the xcb platform and dropping WAYLAND_DISPLAY keeps Qt programs on the session's X
    // display even when the tests run inside a Wayland desktop.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

QByteArray E2eSession::Tool(const QString& program, const QStringList& arguments, bool mayFail) const
{
    QProcess tool;
    tool.setProcessEnvironment(DisplayEnvironment());
    tool.start(program, arguments);
    const QString command = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    // A tool still running at the limit is killed and reported, whatever mayFail says.
    if (!tool.waitForFinished(kToolTimeoutMs)) {
        tool.kill();
        tool.waitForFinished(1000);
        Fail(QStringLiteral("%1 did not finish: %2").arg(command, tool.errorString()));
    }
    // With mayFail a crash or non-zero exit is not an error and whatever the tool printed is
    // returned, possibly empty.
    if (!mayFail && (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0))
        Fail(QStringLiteral("%1 failed: %2").arg(command, QString::fromLocal8Bit(tool.readAllStandardError())));
    return tool.readAllStandardOutput();
}

QRect E2eSession::WorkArea() const
{
    const QByteArray output = Tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
    // The first four numbers after "= " are taken, the first desktop's x, y, width and height; "=
    // 0, 0, 1024, 740" gives a 1024x740 area at the top left.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(QString::fromLatin1(output));
    if (!match.hasMatch())
        Fail(QStringLiteral("no work area: %1").arg(QString::fromLatin1(output)));
    return {match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
            match.captured(4).toInt()};
}

void E2eSession::StartProgram(const QString& program, const QStringList& arguments, const QStringList& environment)
{
    // One program per session: FProgram holds the single process that WaitForExit, ProgramWindows
    // and the destructor act on.
    if (ProgramRunning())
        Fail(QStringLiteral("the program is running already"));
    FProgram = std::make_unique<QProcess>();
    QProcessEnvironment variables = DisplayEnvironment();
    for (const QString& variable : environment)
        variables.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    FProgram->setProcessEnvironment(variables);
    FProgram->setProcessChannelMode(QProcess::MergedChannels);
    FProgram->setStandardOutputFile(FShotsDir + QStringLiteral("/program.log"));
    FProgram->start(program, arguments);
    if (!FProgram->waitForStarted(kToolTimeoutMs))
        Fail(QStringLiteral("cannot start %1: %2").arg(program, FProgram->errorString()));
}

bool E2eSession::ProgramRunning() const { return FProgram && FProgram->state() != QProcess::NotRunning; }

std::optional<int> E2eSession::WaitForExit(std::chrono::milliseconds timeout)
{
    // No program was ever started.
    if (!FProgram)
        return std::nullopt;
    // A program still running at the timeout is stopped here, so a later call sees it ended.
    if (!FProgram->waitForFinished(int(timeout.count()))) {
        Stop(FProgram.get());
        return std::nullopt;
    }
    // A crash leaves no meaningful exit code, so it reads as nothing, like a timeout.
    if (FProgram->exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return FProgram->exitCode();
}

std::optional<WindowId> E2eSession::FindWindow(const QString& title) const
{
    // xdotool ignores letter case; the title read back must match exactly.
    const QByteArray found = Tool(QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                   QLatin1Char('^') + LiteralPattern(title) + QLatin1Char('$')},
                                  true);
    // Each candidate's title is read back and compared case-sensitively; the first exact match
    // wins.
    for (WindowId window : WindowIds(found)) {
        if (Title(window) == title)
            return window;
    }
    return std::nullopt;
}

std::optional<WindowId> E2eSession::WaitForWindow(const QString& title, std::chrono::milliseconds timeout) const
{
    std::optional<WindowId> window;
    // The assignment inside the condition keeps the last search's result, so a timeout returns
    // nothing.
    WaitUntil([&] { return (window = FindWindow(title)).has_value(); }, timeout);
    return window;
}

std::optional<WindowId> E2eSession::WaitForSettledWindow(const QString& title, std::chrono::milliseconds timeout) const
{
    // One deadline covers both waits: the time spent finding the window is taken from the time
    // left for it to settle.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::optional<WindowId> window = WaitForWindow(title, timeout);
    if (!window)
        return window;
    std::optional<WindowGeometry> last;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const bool settled = WaitUntil(
        [&] {
            const WindowGeometry now = Geometry(*window);
            // The first poll has no earlier geometry, so at least two polls 50 ms apart are needed
            // before it can count as settled.
            const bool same = last && now.Frame == last->Frame && now.Client == last->Client;
            last = now;
            // Frame differs from Client only once Geometry found four frame extents, at least one
            // of them non-zero.
            return same && now.Viewable && now.Frame != now.Client;
        },
        std::max(left, std::chrono::milliseconds(0)), std::chrono::milliseconds(50));
    return settled ? window : std::nullopt;
}

E2eSession::WindowsMadeWatch::WindowsMadeWatch(const E2eSession& session) : FXev(std::make_unique<QProcess>())
{
    // The bits of a window's id that tell which client made it.
    xcb_connection_t* connection = xcb_connect(session.Display().toLatin1().constData(), nullptr);
    // Example: if the server's resource id mask were 0x1FFFFF, the client bits would be
    // 0xFFE00000, and window 0x40000c would belong to the client with bits 0x400000.
    if (xcb_connection_has_error(connection) == 0)
        FClientBits = ~static_cast<WindowId>(xcb_get_setup(connection)->resource_id_mask) & 0xFFFFFFFFul;
    xcb_disconnect(connection);
    // A failed connection leaves FClientBits at zero, which is reported as the error.
    if (FClientBits == 0)
        Fail(QStringLiteral("cannot connect to %1").arg(session.Display()));
    FXev->setProcessEnvironment(session.DisplayEnvironment());
    // Line-buffered: xev otherwise keeps what it prints until it ends.
    FXev->start(QStringLiteral("stdbuf"),
                {QStringLiteral("-oL"), QStringLiteral("xev"), QStringLiteral("-root"), QStringLiteral("-event"),
                 QStringLiteral("substructure")});
    if (!FXev->waitForStarted(kToolTimeoutMs))
        Fail(QStringLiteral("cannot start xev: %1").arg(FXev->errorString()));
}

E2eSession::WindowsMadeWatch::~WindowsMadeWatch() { Stop(FXev.get()); }

std::vector<WindowId> E2eSession::WindowsMadeWatch::MadeAlongWith(WindowId window)
{
    // A short wait lets recent events reach the buffer; all output so far is kept in FOutput, so
    // every call rescans from xev's start.
    FXev->waitForReadyRead(50);
    FOutput += FXev->readAllStandardOutput();
    // "CreateNotify event, serial 18, synthetic NO, window 0x50d,\n    parent 0x50d, window 0x40000c, ..."
    static const QRegularExpression made(QStringLiteral("CreateNotify event.*\\n\\s*parent 0x[0-9a-f]+, window (0x[0-9a-f]+)"));
    std::vector<WindowId> windows;
    for (const QRegularExpressionMatch& match : made.globalMatch(QString::fromLatin1(FOutput))) {
        const WindowId madeWindow = match.captured(1).toULong(nullptr, 16);
        // Windows from the same client as `window` share its client bits; a window the watch saw
        // made by another client is left out.
        if ((madeWindow & FClientBits) == (window & FClientBits))
            windows.push_back(madeWindow);
    }
    return windows;
}

bool E2eSession::WaitForWindowGone(const QString& title, std::chrono::milliseconds timeout) const
{
    // The title is searched afresh at each poll, so any viewable window with it, whichever made
    // it, keeps the wait going.
    return WaitUntil([&] { return !FindWindow(title).has_value(); }, timeout);
}

std::vector<WindowId> E2eSession::ProgramWindows() const
{
    if (!ProgramRunning())
        return {};
    // mayFail because a search that finds nothing may end with a non-zero status; an empty list
    // follows.
    return WindowIds(Tool(QStringLiteral("xdotool"),
                          {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                           QString::number(FProgram->processId())},
                          true));
}

std::optional<WindowId> E2eSession::WaitForNewWindow(const std::vector<WindowId>& known,
                                                     std::chrono::milliseconds timeout) const
{
    std::optional<WindowId> found;
    WaitUntil(
        [&] {
            for (WindowId window : ProgramWindows()) {
                // IsViewable is checked again at this poll; a new window that is not yet viewable
                // is picked up at a later one.
                if (std::find(known.begin(), known.end(), window) == known.end() && IsViewable(window)) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

QString E2eSession::Title(WindowId window) const
{
    // mayFail keeps a window that is gone from throwing; its title reads as empty.
    QString name = QString::fromUtf8(
        Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(window)}, true));
    // Only the one newline the tool adds is removed; other trailing text of the title is kept.
    if (name.endsWith(QLatin1Char('\n')))
        name.chop(1);
    return name;
}

WindowGeometry E2eSession::Geometry(WindowId window) const
{
    // Without mayFail, a window that is gone throws here.
    const QString report = QString::fromLatin1(Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), Hex(window)}));
    WindowGeometry geometry;
    // These are the client window's absolute position and size as xwininfo reports them.
    geometry.Client = QRect(XwininfoNumber(report, QStringLiteral("Absolute upper-left X")),
                            XwininfoNumber(report, QStringLiteral("Absolute upper-left Y")),
                            XwininfoNumber(report, QStringLiteral("Width")),
                            XwininfoNumber(report, QStringLiteral("Height")));
    geometry.Viewable = report.contains(QStringLiteral("Map State: IsViewable"));
    geometry.Frame = geometry.Client;
    // The manager's frame: left, right, top and bottom extents around the client window.
    const QStringList extents = Property(window, QStringLiteral("_NET_FRAME_EXTENTS"));
    if (extents.size() == 4)
        geometry.Frame.adjust(-extents[0].toInt(), -extents[2].toInt(), extents[1].toInt(), extents[3].toInt());
    return geometry;
}

bool E2eSession::IsViewable(WindowId window) const
{
    // mayFail lets the error for a gone window read as not viewable instead of throwing.
    return Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), Hex(window)}, true).contains("Map State: IsViewable");
}

QStringList E2eSession::Property(WindowId window, const QString& property) const
{
    const QString output =
        QString::fromUtf8(Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), Hex(window), property}, true)).trimmed();
    // Without " = " the window has no such property, and the list is empty.
    const qsizetype equals = output.indexOf(QStringLiteral(" = "));
    if (equals < 0)
        return {};
    // Example: "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 22, 1" gives four strings; a quoted value
    // "abc" becomes abc.
    QStringList values = output.mid(equals + 3).split(QStringLiteral(", "));
    for (QString& value : values) {
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
    }
    return values;
}

void E2eSession::MoveMouse(QPoint screenPoint) const
{
    Tool(QStringLiteral("xdotool"),
         {QStringLiteral("mousemove"), QString::number(screenPoint.x()), QString::number(screenPoint.y())});
}

void E2eSession::Click(int button) const
{
    Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QString::number(button)});
}

void E2eSession::Clicks(int count, std::chrono::milliseconds gap, int button) const
{
    // --delay sets the milliseconds between the repeated clicks.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count),
                                     QStringLiteral("--delay"), QString::number(gap.count()), QString::number(button)});
}

void E2eSession::ClickAt(QPoint screenPoint, int button) const
{
    // The pointer is moved first so the click lands at the point.
    MoveMouse(screenPoint);
    Click(button);
}

void E2eSession::Activate(WindowId window) const
{
    // --sync makes xdotool return only once the window is active, so keys pressed next reach it.
    Tool(QStringLiteral("xdotool"),
         {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
}

void E2eSession::PressKeys(const QString& keys) const
{
    // --clearmodifiers releases modifiers held at the time, so only the given combination reaches
    // the window.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

void E2eSession::Type(const QString& text) const
{
    // 30 ms between keystrokes.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

QByteArray E2eSession::GrabPng() const
{
    // ImageMagick's import grabs the root window and writes the PNG to standard output.
    return Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
}

QImage E2eSession::DecodePng(const QByteArray& png)
{
    QImage image = QImage::fromData(png, "PNG");
    if (image.isNull())
        Fail(QStringLiteral("a screenshot cannot be read"));
    // RGB32 gives every screenshot one pixel format to compare against.
    return image.convertToFormat(QImage::Format_RGB32);
}

void E2eSession::Save(const QByteArray& png, const QString& label)
{
    // Shots are numbered in the order taken, two digits zero-padded: the third is
    // "03-<label>.png"; past 99 the number grows to three digits.
    const QString path = QStringLiteral("%1/%2-%3.png").arg(FShotsDir).arg(++FShotCount, 2, 10, QLatin1Char('0')).arg(label);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size())
        Fail(QStringLiteral("cannot write %1").arg(path));
}

QImage E2eSession::Screenshot(const QString& label)
{
    // The same bytes are saved and decoded, so the saved file is exactly the image returned.
    const QByteArray png = GrabPng();
    Save(png, label);
    return DecodePng(png);
}

QImage E2eSession::Grab() const { return DecodePng(GrabPng()); }

E2eSession::Shot E2eSession::ScreenshotWhen(const QString& label, const std::function<bool(const QImage&)>& shows,
                                            std::chrono::milliseconds timeout)
{
    QByteArray png;
    Shot shot;
    // Each poll grabs and decodes anew; only the last grab's bytes are kept for saving.
    WaitUntil(
        [&] {
            png = GrabPng();
            shot.Image = DecodePng(png);
            shot.Matched = shows(shot.Image);
            return shot.Matched;
        },
        timeout, std::chrono::milliseconds(50));
    // The last grab is saved whether or not it matched, so a failing test leaves the screen it
    // saw.
    Save(png, label);
    return shot;
}

bool E2eSession::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                           std::chrono::milliseconds interval)
{
    // The condition is checked before the deadline, so even a zero timeout polls once; a sleep can
    // run past the deadline by up to one interval.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(interval);
    }
}

bool E2eSession::HoldsFor(const std::function<bool()>& condition, std::chrono::milliseconds period,
                          std::chrono::milliseconds interval)
{
    // The condition is checked at least once, and a single failing poll ends the wait with false.
    const auto deadline = std::chrono::steady_clock::now() + period;
    while (true) {
        if (!condition())
            return false;
        if (std::chrono::steady_clock::now() >= deadline)
            return true;
        std::this_thread::sleep_for(interval);
    }
}
