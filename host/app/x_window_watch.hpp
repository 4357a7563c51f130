#pragma once

#include <array>
#include <functional>
#include <memory>

#include <gtkmm.h>

struct _XExtData;

namespace drelko::host {

// Closes the window the ordinary way when another program destroys its X window outright (a
// tool or window manager destroying it instead of asking it to close).
//
// The toolkit takes any X error for a bug and ends the program on it, and the requests it still
// has in flight for the destroyed window (the next frame, a cursor change) all fail. The watch
// notices the destruction from the first error that names the window (BadWindow, BadDrawable) or
// from the server's notice, takes that error and every later one out of the toolkit's path (they
// all come from drawing into the window that is gone), and then asks the window to close, so the
// run is stored and the program ends as after a click on the close button. Until then every error
// reaches the toolkit as before. Does nothing outside X11.
class XWindowWatch {
  public:
    // `window` must be realized and outlive the watch; `onGone` runs on the main loop, once.
    XWindowWatch(Gtk::Window& window, std::function<void()> onGone);
    ~XWindowWatch();
    XWindowWatch(const XWindowWatch&) = delete;
    XWindowWatch& operator=(const XWindowWatch&) = delete;

    // Whether the X window has been destroyed by someone else.
    bool gone() const { return gone_; }

  private:
    struct Hooks;

    void markGone();
    // Gives the errors back to the toolkit and stops watching.
    void stop();

    std::function<void()> onGone_;
    bool gone_ = false;
    unsigned long xid_ = 0;
    void* xdisplay_ = nullptr;  // the toolkit's X connection
    GdkDisplay* display_ = nullptr;
    gulong eventHandler_ = 0;
    guint idle_ = 0;
    sigc::connection unrealized_;
    // The procedures that took each error code before the watch, restored when it ends.
    std::array<void*, 256> previous_{};
    // The watch's entry in the display's list of extension data, by which Xlib's error
    // procedures find it.
    std::unique_ptr<_XExtData> entry_;
};

}  // namespace drelko::host
