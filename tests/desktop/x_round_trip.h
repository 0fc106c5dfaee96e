#pragma once
// Round trips through an X server that tell a whole-program test when another client has handled
// everything that came before them: what the pointer did can then be checked at once, without
// waiting a while in the hope that it has been dealt with. Each is bounded in time.

#include <chrono>
#include <string>

namespace desktoptest {

// Sends the window's client _NET_WM_PING twice, the second once the first was answered, and waits
// for each answer. The client has then handled every event the server gave it before the second
// ping (a toolkit that answers the first at once still delivers the events read with it before it
// reads the second). False when an answer did not come within timeout.
bool ClientCaughtUp(const std::string& display, unsigned long window,
                    std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Asks the window manager for the frame extents of a window of the test's own
// (_NET_REQUEST_FRAME_EXTENTS) and waits for its answer: it has then handled every event that
// came before, such as a click that raises a window. False when no answer came within timeout.
bool WindowManagerCaughtUp(const std::string& display, std::chrono::milliseconds timeout = std::chrono::seconds(20));

}  // namespace desktoptest
