/*
 * Reads the window-system variables the session sets, and picks the X11 backend for a Wayland
 * session that also offers an X display unless QT_QPA_PLATFORM already names a backend. Once the
 * application runs, it writes to standard error what a Wayland backend keeps the program from
 * doing. ChooseBeforeStart works only by setting QT_QPA_PLATFORM, which the toolkit reads when the
 * application object is made, so it must run before that. ReportLimits asks the application for
 * its platform name, so it must run after.
 */
#include "platform/qt/WindowSystem.h"

#include <QGuiApplication>

#include <cstdio>

namespace WindowSystem {

Session FromEnvironment()
{
    // An unset variable reads as an empty array, so every later test is on emptiness.
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE"), qgetenv("DISPLAY")};
}

QByteArray ChosenPlatform(const Session& session)
{
    // A backend the user named is theirs to choose, Wayland included: they asked for it knowing it.
    if (!session.AskedPlatform.isEmpty())
        return {};
    const bool waylandSession = !session.WaylandDisplay.isEmpty() || session.SessionType == "wayland";
    // A Wayland session without DISPLAY falls through to an empty result, and the toolkit then
    // starts its Wayland backend.
    if (waylandSession && !session.X11Display.isEmpty())
        return QByteArrayLiteral("xcb");
    return {};
}

void ChooseBeforeStart()
{
    const QByteArray platform = ChosenPlatform(FromEnvironment());
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

QByteArray Limits(const QByteArray& platformName, const Session& session)
{
    if (!platformName.startsWith("wayland"))
        return {};
    // In a Wayland session with DISPLAY set, ChosenPlatform would have asked for xcb, so a Wayland
    // backend there is put down to QT_QPA_PLATFORM.
    const QByteArray why = session.X11Display.isEmpty()
                               ? QByteArrayLiteral("no X display is available (DISPLAY is not set)")
                               : QByteArrayLiteral("QT_QPA_PLATFORM asks for Wayland");
    return QByteArrayLiteral("Settings runs as a Wayland client, as ") + why
           + QByteArrayLiteral(". The compositor places its windows: the popups do not open beside the part of the "
                               "board they explain. The pointer's position outside the program's windows is not "
                               "known: a popup may close when the pointer moves from its circle into it. Run the "
                               "program with an X display (Xwayland) for both.\n");
}

void ReportLimits()
{
    const QByteArray limits = Limits(QGuiApplication::platformName().toUtf8(), FromEnvironment());
    if (!limits.isEmpty()) {
        // Flushed at once so the note shows before any later output.
        std::fputs(limits.constData(), stderr);
        std::fflush(stderr);
    }
}

} // namespace WindowSystem
