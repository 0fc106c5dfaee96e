/*
 * Each call opens its own connection to the named display, sends one request that another client
 * must answer, and reads events until the matching answer comes or the deadline passes.
 * ClientCaughtUp pings the given window with _NET_WM_PING in two rounds and waits for each echo on
 * the root window. WindowManagerCaughtUp makes a 1 x 1 probe window, asks for its frame extents
 * and waits for _NET_FRAME_EXTENTS to change on it. Both wait in WaitForEvent, and Connection
 * closes the display on every return.
 */
#include "tests/desktop/x_round_trip.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <functional>

namespace desktoptest {
namespace {

// The display, closed when it goes.
class Connection {
public:
    // XOpenDisplay gives null when the display cannot be opened; get() then returns null and both
    // callers return false.
    explicit Connection(const std::string& name) : display_(XOpenDisplay(name.c_str())) {}
    ~Connection() {
        if (display_) XCloseDisplay(display_);
    }
    // Copying is deleted so that no two objects close the same display.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Display* get() const { return display_; }

private:
    Display* display_;
};

// Reads events until one satisfies answered or the deadline passes.
bool WaitForEvent(Display* display, const std::function<bool(const XEvent&)>& answered,
                  std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // Events Xlib has already read into its queue do not show on the socket, so the queue is
        // drained before any poll; otherwise poll could sleep while the answer waits in the queue.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (answered(event)) return true;
        }
        // The remaining time is worked out again on each pass: with a 20 s deadline and 19.5 s
        // gone, poll waits at most 500 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // A remainder under a millisecond truncates to 0 and ends the wait.
        if (left.count() <= 0) return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        // The result of poll is not checked: a timeout or an interrupted wait just goes round
        // again to the queue and the deadline.
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}

}  // namespace

bool ClientCaughtUp(const std::string& displayName, unsigned long window, std::chrono::milliseconds timeout) {
    const Connection connection(displayName);
    Display* display = connection.get();
    if (!display) return false;
    // One deadline covers both rounds, so the whole call is bounded by timeout.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const Window root = DefaultRootWindow(display);
    // The answer goes to the root window, to whoever listens for its structure's changes.
    XSelectInput(display, root, StructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    for (long round = 1; round <= 2; ++round) {
        // A stamp of this round's own: the window manager pings the client too.
        const long stamp = 0x7e570000 + round;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(ping);
        event.xclient.data.l[1] = stamp;
        event.xclient.data.l[2] = static_cast<long>(window);
        // With an empty event mask the event goes to the client that made the window, which is the
        // one being checked.
        XSendEvent(display, window, False, NoEventMask, &event);
        // The ping must leave before the wait starts, or the client can never answer it.
        XFlush(display);
        const bool answered = WaitForEvent(
            display,
            [&](const XEvent& e) {
                // The stamp must match this round's, so an answer to the window manager's own ping
                // is not taken for ours.
                return e.type == ClientMessage && e.xclient.message_type == protocols &&
                       static_cast<Atom>(e.xclient.data.l[0]) == ping && e.xclient.data.l[1] == stamp;
            },
            deadline);
        // When the first round goes unanswered, the second is never sent.
        if (!answered) return false;
    }
    return true;
}

bool WindowManagerCaughtUp(const std::string& displayName, std::chrono::milliseconds timeout) {
    const Connection connection(displayName);
    Display* display = connection.get();
    if (!display) return false;
    const Window root = DefaultRootWindow(display);
    // The probe is never mapped: _NET_REQUEST_FRAME_EXTENTS is meant for windows that are not
    // mapped yet.
    const Window probe = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    // The window manager answers by setting _NET_FRAME_EXTENTS on the probe, which reaches this
    // connection only with PropertyChangeMask.
    XSelectInput(display, probe, PropertyChangeMask);
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = probe;
    event.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    event.xclient.format = 32;
    // Sent to the root with the substructure masks, the way client messages for the window manager
    // are sent.
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
    const bool answered = WaitForEvent(
        display,
        [&](const XEvent& e) {
            return e.type == PropertyNotify && e.xproperty.window == probe && e.xproperty.atom == extents;
        },
        std::chrono::steady_clock::now() + timeout);
    // The probe is destroyed whether or not the answer came.
    XDestroyWindow(display, probe);
    return answered;
}

}  // namespace desktoptest
