#pragma once

#include "platform/qt/Handles.h"

#include <optional>

// The frame the window manager will put around a window of this kind, asked of it before any such window
// is shown (so that a window can be centred or kept on the screen by its outer size the first time it
// opens). Asked once for each type of window the kinds come in; nothing when the window system cannot tell.
std::optional<FrameMargins> AnnouncedFrameMargins(FrameKind kind);

// Asks about every type of window not asked about yet, and waits for the answers together. Done while the
// program is idle, it keeps the window manager's answer out of the opening of the first popup or dialog.
void AskFrameMarginsAhead();

// The window type (Qt::Window, Qt::Dialog or Qt::Tool) the form handle gives a window of this kind. The
// manager frames a window by its type, so the kinds of one type get one frame.
Qt::WindowFlags WindowTypeOf(FrameKind kind);
