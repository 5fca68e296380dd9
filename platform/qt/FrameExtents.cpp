#include "platform/qt/FrameExtents.h"

#include <QGuiApplication>
#include <QWidget>

#include <chrono>
#include <initializer_list>
#include <map>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#if SETTINGS_X11_FRAME_EXTENTS
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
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

// The atoms a question uses. They are asked before its probe window is made, which takes a while (the first
// native window above all), and their answers are read after it: by then they are back.
struct Vocabulary {
    xcb_atom_t Request = XCB_ATOM_NONE;
    xcb_atom_t Extents = XCB_ATOM_NONE;
    xcb_atom_t Supported = XCB_ATOM_NONE;
};

struct VocabularyAsked {
    xcb_intern_atom_cookie_t Request;
    xcb_intern_atom_cookie_t Extents;
    xcb_intern_atom_cookie_t Supported;
};

VocabularyAsked AskVocabulary(xcb_connection_t* connection)
{
    return {AskAtom(connection, "_NET_REQUEST_FRAME_EXTENTS"), AskAtom(connection, "_NET_FRAME_EXTENTS"),
            AskAtom(connection, "_NET_SUPPORTED")};
}

Vocabulary VocabularyOf(xcb_connection_t* connection, const VocabularyAsked& asked)
{
    return {AtomOf(connection, asked.Request), AtomOf(connection, asked.Extents), AtomOf(connection, asked.Supported)};
}

// The root window of the probe's screen: the display's only one, as nearly always, or else asked.
xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window)
{
    if (const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem == 1)
        return screens.data->root;
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    return geometry ? geometry->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// An X window manager tells the frame it will give a window that is not mapped yet when asked with
// _NET_REQUEST_FRAME_EXTENTS: it sets _NET_FRAME_EXTENTS on it. The question is put on a probe window of
// the type, and its answer read when it is needed, so that several questions wait on the manager once.
class FrameQuestion {
public:
    // Nothing when the window system cannot be asked.
    static std::unique_ptr<FrameQuestion> Put(Qt::WindowFlags type)
    {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection())
            return nullptr;
        xcb_connection_t* connection = x11->connection();
        const VocabularyAsked vocabulary = AskVocabulary(connection);
        auto probe = std::make_unique<QWidget>(
            nullptr, type | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        const auto window = static_cast<xcb_window_t>(probe->winId());
        const Vocabulary words = VocabularyOf(connection, vocabulary);
        const xcb_window_t root = RootOf(connection, window);
        if (words.Request == XCB_ATOM_NONE || words.Extents == XCB_ATOM_NONE || words.Supported == XCB_ATOM_NONE
            || root == XCB_WINDOW_NONE
            || !RootSupports(connection, root, words.Supported, words.Request))
            return nullptr;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = words.Request;
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
        return std::unique_ptr<FrameQuestion>(new FrameQuestion(std::move(probe), connection, window, words.Extents));
    }

    // The answer is usually there within a millisecond or two of the question; the program waits on it,
    // so it looks often. Each look is one short round trip to the X server.
    std::optional<FrameMargins> Answer() const
    {
        while (true) {
            if (const std::optional<FrameMargins> margins = FrameExtentsOf(FConnection, FWindow, FExtents))
                return margins;
            if (std::chrono::steady_clock::now() >= FDeadline)
                return std::nullopt;
            std::this_thread::sleep_for(kLookInterval);
        }
    }

private:
    FrameQuestion(std::unique_ptr<QWidget> probe, xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
        : FProbe(std::move(probe)), FConnection(connection), FWindow(window), FExtents(extents),
          FDeadline(std::chrono::steady_clock::now() + kAnswerTimeout)
    {
    }
    std::unique_ptr<QWidget> FProbe;
    xcb_connection_t* FConnection;
    xcb_window_t FWindow;
    xcb_atom_t FExtents;
    std::chrono::steady_clock::time_point FDeadline;
};
#else
class FrameQuestion {
public:
    static std::unique_ptr<FrameQuestion> Put(Qt::WindowFlags) { return nullptr; }
    std::optional<FrameMargins> Answer() const { return std::nullopt; }
};
#endif

// The answers for the types asked about, by type: each type is asked once.
std::map<Qt::WindowFlags::Int, std::optional<FrameMargins>>& Answers()
{
    static std::map<Qt::WindowFlags::Int, std::optional<FrameMargins>> answers;
    return answers;
}

// Asks about each of the types not asked about yet: all the questions first, then their answers, which
// the manager gives together.
void AskWindowManager(std::initializer_list<Qt::WindowFlags> types)
{
    std::vector<std::pair<Qt::WindowFlags::Int, std::unique_ptr<FrameQuestion>>> questions;
    for (const Qt::WindowFlags type : types)
        if (Answers().try_emplace(type.toInt()).second)
            questions.emplace_back(type.toInt(), FrameQuestion::Put(type));
    for (const auto& [type, question] : questions)
        if (question)
            Answers()[type] = question->Answer();
}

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
    const Qt::WindowFlags type = WindowTypeOf(kind);
    AskWindowManager({type});
    return Answers()[type.toInt()];
}

void AskFrameMarginsAhead()
{
    AskWindowManager({Qt::Window, Qt::Dialog, Qt::Tool});
}
