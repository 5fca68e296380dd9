#include "platform/qt/FrameExtents.h"

#include <QGuiApplication>
#include <QWidget>

#include <map>
#include <chrono>
#include <thread>

#if SETTINGS_X11_FRAME_EXTENTS
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace {

#if SETTINGS_X11_FRAME_EXTENTS
// A window manager answers within a few milliseconds; one that never does costs this once per type.
constexpr auto kAnswerTimeout = std::chrono::milliseconds(200);
constexpr auto kLookInterval = std::chrono::microseconds(250);

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* connection, const char* name)
{
    return xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
}

xcb_atom_t AtomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t question)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, question, nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

bool RootSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t supported, xcb_atom_t atom)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (atoms[i] == atom)
            return true;
    return false;
}

// _NET_FRAME_EXTENTS: left, right, top, bottom.
std::optional<FrameMargins> FrameExtentsOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return FrameMargins{static_cast<int>(values[0]), static_cast<int>(values[2]), static_cast<int>(values[1]),
                        static_cast<int>(values[3])};
}

// An X window manager tells the frame it will give a window that is not mapped yet when asked with
// _NET_REQUEST_FRAME_EXTENTS: it sets _NET_FRAME_EXTENTS on it. A probe window of the type is asked.
std::optional<FrameMargins> AskWindowManager(Qt::WindowFlags type)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    QWidget probe(nullptr, type | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const auto window = static_cast<xcb_window_t>(probe.winId());
    // The questions that need no other's answer go out together, and their answers come back in one round
    // trip: the program waits on each round trip, and at start the X server is busy.
    const xcb_get_geometry_cookie_t geometryAsked = xcb_get_geometry(connection, window);
    const xcb_intern_atom_cookie_t requestAsked = AskAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_intern_atom_cookie_t extentsAsked = AskAtom(connection, "_NET_FRAME_EXTENTS");
    const xcb_intern_atom_cookie_t supportedAsked = AskAtom(connection, "_NET_SUPPORTED");
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, geometryAsked, nullptr));
    const xcb_atom_t request = AtomOf(connection, requestAsked);
    const xcb_atom_t extents = AtomOf(connection, extentsAsked);
    const xcb_atom_t supported = AtomOf(connection, supportedAsked);
    if (!geometry || request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE || supported == XCB_ATOM_NONE
        || !RootSupports(connection, geometry->root, supported, request))
        return std::nullopt;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The answer is usually there within a millisecond or two; the program waits on it, so it looks
    // often. Each look is one short round trip to the X server.
    const auto deadline = std::chrono::steady_clock::now() + kAnswerTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const std::optional<FrameMargins> margins = FrameExtentsOf(connection, window, extents))
            return margins;
        std::this_thread::sleep_for(kLookInterval);
    }
    return std::nullopt;
}
#else
std::optional<FrameMargins> AskWindowManager(Qt::WindowFlags) { return std::nullopt; }
#endif

} // namespace

Qt::WindowFlags WindowTypeOf(FrameKind kind)
{
    switch (kind) {
    case FrameKind::Dialog: return Qt::Dialog;
    case FrameKind::ToolWindow:
    case FrameKind::SizeableToolWindow: return Qt::Tool;
    default: return Qt::Window;
    }
}

std::optional<FrameMargins> AnnouncedFrameMargins(FrameKind kind)
{
    if (kind == FrameKind::None)
        return std::nullopt;
    // Kinds of one type get one frame: each type is asked once, whichever of its kinds comes first.
    struct Answer {
        bool Asked = false;
        std::optional<FrameMargins> Margins;
    };
    static std::map<Qt::WindowFlags::Int, Answer> answers;
    const Qt::WindowFlags type = WindowTypeOf(kind);
    Answer& answer = answers[type.toInt()];
    if (!answer.Asked) {
        answer.Asked = true;
        answer.Margins = AskWindowManager(type);
    }
    return answer.Margins;
}
