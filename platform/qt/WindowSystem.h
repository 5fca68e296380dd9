#pragma once

#include <QByteArray>

// The window system the program runs on. The program places its popups beside the part of the board
// they explain, and reads where the pointer is on the screen to tell a move into a popup from a move
// away. An X11 client can do both; a Wayland client can do neither, as the compositor alone places
// windows and knows the pointer outside them.
namespace WindowSystem {

// The session as the environment describes it.
struct Session {
    QByteArray AskedPlatform;  // QT_QPA_PLATFORM: the user's own choice of the toolkit's backend
    QByteArray WaylandDisplay; // WAYLAND_DISPLAY
    QByteArray SessionType;    // XDG_SESSION_TYPE
    QByteArray X11Display;     // DISPLAY: Xwayland's, in a Wayland session that offers one
};

Session FromEnvironment();

// The backend to ask the toolkit for: "xcb" in a Wayland session that offers an X display, unless the
// user named a backend; otherwise nothing, and the toolkit picks as usual.
QByteArray ChosenPlatform(const Session& session);

// Before the application object exists: asks for the chosen backend.
void ChooseBeforeStart();

// What the program cannot do on the backend the toolkit runs, for standard error; empty on X11 and
// wherever windows are not shown to a person (offscreen).
QByteArray Limits(const QByteArray& platformName, const Session& session);

// After the application object exists: says the limits on standard error, if any.
void ReportLimits();

} // namespace WindowSystem
