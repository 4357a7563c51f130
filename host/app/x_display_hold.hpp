#pragma once

#include <chrono>
#include <string>

struct _XDisplay;

namespace drelko::host {

// A connection to an X server, opened before the toolkit starts and kept until the toolkit holds
// its own.
//
// An X server resets itself when its last client leaves, and while it resets it refuses new
// connections. On a display where the game is the only client (a virtual display, a remote
// session before its desktop is up), a connection the game opens and closes before the toolkit
// starts would make the toolkit's own connection fail now and then, depending on how quickly the
// server comes back; a client that has just left before the game starts does the same to the
// game's first connection. So the first connection is retried for a moment, and it stays open
// until the toolkit has connected: with a client on it the server cannot reset.
class XDisplayHold {
  public:
    XDisplayHold() = default;
    // Connects to `name` (null: the DISPLAY variable), trying again every few milliseconds for
    // up to `patience` while the server refuses. Check with `connected()`.
    XDisplayHold(const char* name, std::chrono::milliseconds patience);
    ~XDisplayHold();
    XDisplayHold(XDisplayHold&& other) noexcept;
    XDisplayHold& operator=(XDisplayHold&& other) noexcept;
    XDisplayHold(const XDisplayHold&) = delete;
    XDisplayHold& operator=(const XDisplayHold&) = delete;

    bool connected() const { return display_ != nullptr; }
    _XDisplay* display() const { return display_; }
    // How many connections were refused before one was made (or before giving up).
    int refusals() const { return refusals_; }
    // Closes the connection.
    void release();

  private:
    _XDisplay* display_ = nullptr;
    int refusals_ = 0;
};

// Whether the toolkit will talk to an X server: it was built for X11, and X11 was asked for
// (GDK_BACKEND) or no Wayland compositor is offered.
bool toolkitUsesX11();

}  // namespace drelko::host
