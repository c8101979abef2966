/*
 * Starts a private Xvfb server and finds, and on request closes, the viewable top-level windows
 * that one process shows on it. The constructor reads the display number the server prints; on
 * failure name_ stays empty and error_ says why, and every window query then returns 0. windows_of
 * and close_windows_of share visit_windows_of, which opens a new XCB connection per call, walks
 * the root window's children, matches _NET_WM_PID against the process id and, when closing, sends
 * each match a WM_DELETE_WINDOW request. The destructor terminates the server and kills it if it
 * has not ended within five seconds.
 */
#include "xdisplay.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// XCB replies are allocated with malloc, so this deleter lets unique_ptr free them.
struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, Free>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    // When the request fails the result is XCB_ATOM_NONE, which no window's property matches.
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

XDisplay::XDisplay()
{
    // -displayfd: the server picks a free display and writes its number once it accepts clients.
    // -noreset: without it the server resets whenever its last client leaves, and a program
    // that connects just then (the next start after a close) finds no display.
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                           QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), QStringLiteral("1280x1024x24")});
    if (!server_.waitForStarted(10000)) {
        error_ = QStringLiteral("Xvfb could not be started: ") + server_.errorString();
        return;
    }
    QByteArray number;
    // The server prints the number and a newline on fd 1; read until that newline, or until ten
    // seconds pass with no output. For example, "99\n" gives the name ":99".
    while (!number.contains('\n') && server_.waitForReadyRead(10000))
        number += server_.readAllStandardOutput();
    number = number.trimmed();
    if (number.isEmpty()) {
        error_ = QStringLiteral("Xvfb named no display: ") + QString::fromLocal8Bit(server_.readAllStandardError());
        return;
    }
    name_ = QStringLiteral(":") + QString::fromLatin1(number);
}

XDisplay::~XDisplay()
{
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }
}

int XDisplay::windows_of(qint64 pid) const
{
    return visit_windows_of(pid, false);
}

int XDisplay::close_windows_of(qint64 pid) const
{
    return visit_windows_of(pid, true);
}

int XDisplay::visit_windows_of(qint64 pid, bool close) const
{
    if (name_.isEmpty())
        return 0;
    xcb_connection_t* connection = xcb_connect(name_.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return 0;
    }
    // Only the first screen's root is scanned, so only its direct children count, not nested
    // windows.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t wm_pid = atom(connection, "_NET_WM_PID");
    const xcb_atom_t protocols = atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t delete_window = atom(connection, "WM_DELETE_WINDOW");

    int count = 0;
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    const int children = tree ? xcb_query_tree_children_length(tree.get()) : 0;
    const xcb_window_t* windows = tree ? xcb_query_tree_children(tree.get()) : nullptr;
    for (int i = 0; i < children; ++i) {
        const xcb_window_t window = windows[i];
        const Reply<xcb_get_property_reply_t> owner(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, wm_pid, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        // The pid property must hold exactly one 32-bit value, compared with the pid cut to 32
        // bits; a window without it is skipped.
        if (!owner || xcb_get_property_value_length(owner.get()) != 4
            || *static_cast<const std::uint32_t*>(xcb_get_property_value(owner.get())) != std::uint32_t(pid))
            continue;
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
        // Unmapped windows are neither counted nor asked to close again.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        ++count;
        if (!close)
            continue;
        // A 32-bit client message of type WM_PROTOCOLS with the delete atom first is the ICCCM
        // close request; the client itself decides whether to close.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = protocols;
        event.data.data32[0] = delete_window;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    }
    // Sends the queued close events before the connection is dropped.
    xcb_flush(connection);
    xcb_disconnect(connection);
    return count;
}
