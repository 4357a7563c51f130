#include "host/app/x_window_watch.hpp"

#include <gdk/gdk.h>

#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/x11/gdkx.h>
#endif

#include <utility>

// Xlib's interface for extensions: the per-display error procedures. Last, for its macros.
#ifdef GDK_WINDOWING_X11
#include <X11/Xlibint.h>
#endif

namespace drelko::host {

#ifdef GDK_WINDOWING_X11

namespace {

using WireToError = Bool (*)(Display*, XErrorEvent*, xError*);

// Marks the watch's entry in the display's list of extension data; never called, since the
// watch takes its entry out before the display can close.
int ownEntry(XExtData*) {
    return 0;
}

// Xlib calls an error's procedure with the display alone, and with the display locked, so the
// watch is found again through the display's list of extension data, which takes no lock.
XWindowWatch* watchOf(Display* display) {
    XEDataObject object;
    object.display = display;
    for (XExtData* entry = *XEHeadOfExtensionList(object); entry != nullptr; entry = entry->next) {
        if (entry->free_private == &ownEntry) {
            return reinterpret_cast<XWindowWatch*>(entry->private_data);
        }
    }
    return nullptr;
}

}  // namespace

// Runs inside Xlib while it reads the connection: only records, and leaves the reaction to the
// main loop.
struct XWindowWatch::Hooks {
    static Bool onError(Display* display, XErrorEvent* error, xError* wire) {
        XWindowWatch* watch = watchOf(display);
        if (watch == nullptr) return True;
        const bool aboutTheWindow =
            (error->error_code == BadWindow || error->error_code == BadDrawable) &&
            error->resourceid == watch->xid_;
        if (aboutTheWindow) watch->markGone();
        // Once the window is gone, what fails is what was made for drawing into it (a pixmap
        // the server never created, a picture of it): the program is closing, let it.
        if (watch->gone_) return False;
        const auto previous = reinterpret_cast<WireToError>(watch->previous_[error->error_code]);
        return previous != nullptr ? previous(display, error, wire) : True;
    }

    static gboolean onEvent(GdkX11Display*, gpointer event, gpointer self) {
        const auto* x = static_cast<const XEvent*>(event);
        auto* watch = static_cast<XWindowWatch*>(self);
        if (x->type != DestroyNotify || x->xdestroywindow.window != watch->xid_) return FALSE;
        watch->markGone();
        // Kept from the toolkit: its own handling of a window destroyed under it fails an
        // assertion and aborts. The window's ordinary close follows, and its requests for the
        // gone window fail quietly.
        return TRUE;
    }

    static gboolean onIdle(gpointer self) {
        auto* watch = static_cast<XWindowWatch*>(self);
        watch->idle_ = 0;
        if (watch->onGone_) watch->onGone_();
        return G_SOURCE_REMOVE;
    }
};

XWindowWatch::XWindowWatch(Gtk::Window& window, std::function<void()> onGone)
    : onGone_(std::move(onGone)) {
    auto surface = window.get_surface();
    if (!surface || !GDK_IS_X11_SURFACE(surface->gobj())) return;
    display_ = gdk_surface_get_display(surface->gobj());
    Display* x = gdk_x11_display_get_xdisplay(display_);
    xid_ = gdk_x11_surface_get_xid(surface->gobj());
    xdisplay_ = x;
    entry_ = std::make_unique<XExtData>();
    entry_->free_private = &ownEntry;
    entry_->private_data = reinterpret_cast<XPointer>(this);
    XEDataObject object;
    object.display = x;
    XAddToExtensionList(XEHeadOfExtensionList(object), entry_.get());
    for (std::size_t code = 0; code < previous_.size(); ++code) {
        previous_[code] =
            reinterpret_cast<void*>(XESetWireToError(x, static_cast<int>(code), &Hooks::onError));
    }
    eventHandler_ = g_signal_connect(display_, "xevent", G_CALLBACK(&Hooks::onEvent), this);
    // The window's own close destroys the X window too; from then on there is nothing to watch.
    // After a destruction from outside the watch stays to the end, for the requests the close
    // still makes for the gone window.
    unrealized_ = window.signal_unrealize().connect([this] {
        if (!gone_) stop();
    });
}

XWindowWatch::~XWindowWatch() {
    stop();
}

void XWindowWatch::stop() {
    unrealized_.disconnect();
    if (xdisplay_ == nullptr) return;
    auto* x = static_cast<Display*>(xdisplay_);
    g_signal_handler_disconnect(display_, eventHandler_);
    if (idle_ != 0) g_source_remove(idle_);
    for (std::size_t code = 0; code < previous_.size(); ++code) {
        XESetWireToError(x, static_cast<int>(code), reinterpret_cast<WireToError>(previous_[code]));
    }
    XEDataObject object;
    object.display = x;
    for (XExtData** link = XEHeadOfExtensionList(object); *link != nullptr; link = &(*link)->next) {
        if (*link == entry_.get()) {
            *link = entry_->next;
            break;
        }
    }
    entry_.reset();
    idle_ = 0;
    xdisplay_ = nullptr;
}

void XWindowWatch::markGone() {
    if (gone_) return;
    gone_ = true;
    idle_ = g_idle_add(&Hooks::onIdle, this);
}

#else

XWindowWatch::XWindowWatch(Gtk::Window&, std::function<void()> onGone)
    : onGone_(std::move(onGone)) {}

XWindowWatch::~XWindowWatch() = default;

void XWindowWatch::stop() {}

void XWindowWatch::markGone() {}

#endif

}  // namespace drelko::host
