// Xlib side of the end-to-end harness.
#include "x_display.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace e2e {

namespace {

// display_ is kept as void* so Xlib stays out of the header; every method casts it back here.
Display* dpy(void* d) { return static_cast<Display*>(d); }

// A window can vanish between looking it up and reading it (the program may just have
// ended); Xlib's default handler would end the test binary then. The failed call's
// result says enough.
int ignore_error(Display*, XErrorEvent*) { return 0; }

// XQueryTree and XGetWindowProperty can leave their output null, so a null pointer is skipped
// rather than passed to XFree.
struct XFreeDeleter {
    void operator()(void* p) const {
        if (p) XFree(p);
    }
};

// XDestroyImage is a macro, so it cannot serve as a deleter itself.
struct XImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

// The length 4096 is counted in 32-bit units, so up to 16 KiB is read. An empty string means the
// call failed, the property is missing, has another type, or is not 8-bit.
std::string property_string(Display* d, Window w, Atom property, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, 4096, False, type, &actual, &format, &items, &after, &data) != Success)
        return {};
    // Ownership is taken before the checks, so the data is freed on the early return too.
    std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
    if (!data || actual != type || format != 8) return {};
    return std::string(reinterpret_cast<const char*>(data), items);
}

// An empty _NET_WM_NAME, whether absent or set to "", falls back to WM_NAME read as STRING.
std::string window_title(Display* d, Window w) {
    const Atom net_wm_name = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    std::string name = property_string(d, w, net_wm_name, utf8);
    if (name.empty()) name = property_string(d, w, XA_WM_NAME, XA_STRING);
    return name;
}

// A window that has gone makes XGetAttributes fail, and ignore_error keeps that from ending the
// binary, so the result is simply false.
bool viewable(Display* d, Window w) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, w, &attributes)) return false;
    return attributes.map_state == IsViewable;
}

// All children at one level are checked before any is searched deeper. From the root, depth 2
// reaches children, grandchildren and great-grandchildren, and no further.
std::optional<Window> search(Display* d, Window parent, std::string_view prefix, int depth) {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &count)) return std::nullopt;
    // Freed on every return, including the one that passes up a match found deeper.
    std::unique_ptr<Window, XFreeDeleter> owned(children);
    for (unsigned int i = 0; i < count; ++i) {
        const Window w = children[i];
        // A child whose title matches but which is not viewable does not stop the search.
        if (window_title(d, w).starts_with(prefix) && viewable(d, w)) return w;
    }
    if (depth > 0)
        for (unsigned int i = 0; i < count; ++i)
            if (auto found = search(d, children[i], prefix, depth - 1)) return found;
    return std::nullopt;
}

}  // namespace

// XSetErrorHandler is process-wide, so after this every failed Xlib request on any connection
// returns its failure instead of exiting.
XDisplay::XDisplay() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
    XSetErrorHandler(ignore_error);
}

// Copying is deleted, so each connection is closed exactly once.
XDisplay::~XDisplay() { XCloseDisplay(dpy(display_)); }

// Searches first and checks the deadline after, so even a zero timeout makes one full search. It
// then polls every 10 ms.
std::optional<WindowId> XDisplay::find_window(std::string_view prefix, std::chrono::milliseconds timeout) {
    Display* d = dpy(display_);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (auto w = search(d, DefaultRootWindow(d), prefix, 2)) return *w;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string XDisplay::title(WindowId window) { return window_title(dpy(display_), window); }

// Gives {0, 0} when the attributes cannot be read, which capture takes as a sign the window is
// gone.
Size XDisplay::client_size(WindowId window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(dpy(display_), window, &attributes)) return {};
    return {attributes.width, attributes.height};
}

// Maps the window's own (0, 0) into root coordinates; a failed translation gives nothing.
std::optional<Point> XDisplay::client_origin(WindowId window) {
    Display* d = dpy(display_);
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child)) return std::nullopt;
    return Point{x, y};
}

Size XDisplay::screen_size() {
    Display* d = dpy(display_);
    return {DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
}

// Nothing when the window has no normal hints or they leave PMinSize unset; max_size follows the
// same rule with PMaxSize.
std::optional<Size> XDisplay::min_size(WindowId window) {
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(dpy(display_), window, &hints, &supplied) || !(hints.flags & PMinSize)) return std::nullopt;
    return Size{hints.min_width, hints.min_height};
}

std::optional<Size> XDisplay::max_size(WindowId window) {
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(dpy(display_), window, &hints, &supplied) || !(hints.flags & PMaxSize)) return std::nullopt;
    return Size{hints.max_width, hints.max_height};
}

// An exact comparison, so focus held by a child of the window counts as false.
bool XDisplay::has_focus(WindowId window) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(dpy(display_), &focus, &revert);
    return focus == window;
}

// With a zero timeout the loop never runs and the focus is forced at once.
bool XDisplay::await_focus(WindowId window, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (has_focus(window)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // XSync makes the server carry out the forced focus before returning. The result stays false,
    // since the window did not take the focus itself.
    XSetInputFocus(dpy(display_), window, RevertToParent, CurrentTime);
    XSync(dpy(display_), False);
    return false;
}

// Output pixels are 3 bytes each, red then green then blue. A zero size (window gone) or a failed
// XGetImage gives nothing.
std::optional<Image> XDisplay::capture(WindowId window) {
    Display* d = dpy(display_);
    const Size size = client_size(window);
    if (size.width <= 0 || size.height <= 0) return std::nullopt;
    XImage* xi = XGetImage(d, window, 0, 0, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height),
                           AllPlanes, ZPixmap);
    if (!xi) return std::nullopt;
    std::unique_ptr<XImage, XImageDeleter> owned(xi);
    Image image(size.width, size.height);
    // Rows in this layout hold each pixel as the bytes blue, green, red, pad. So a pixel
    // 0x00112233 is stored as 33 22 11 00, and the copy below writes 11 22 33.
    const bool fast = xi->bits_per_pixel == 32 && xi->red_mask == 0xff0000 && xi->green_mask == 0xff00 &&
                      xi->blue_mask == 0xff && xi->byte_order == LSBFirst;
    for (int y = 0; y < size.height; ++y) {
        std::uint8_t* out = image.at(0, y);
        if (fast) {
            const auto* in =
                reinterpret_cast<const std::uint8_t*>(xi->data) + static_cast<std::ptrdiff_t>(y) * xi->bytes_per_line;
            for (int x = 0; x < size.width; ++x, in += 4, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        } else {
            for (int x = 0; x < size.width; ++x, out += 3) {
                const unsigned long p = XGetPixel(xi, x, y);
                // Each channel is masked and shifted down by its mask's trailing zeros. For
                // example, with red_mask 0xff0000 the shift is 16, so pixel 0x112233 gives red
                // 0x11.
                out[0] = static_cast<std::uint8_t>((p & xi->red_mask) >> __builtin_ctzl(xi->red_mask));
                out[1] = static_cast<std::uint8_t>((p & xi->green_mask) >> __builtin_ctzl(xi->green_mask));
                out[2] = static_cast<std::uint8_t>((p & xi->blue_mask) >> __builtin_ctzl(xi->blue_mask));
            }
        }
    }
    return image;
}

// Builds the ClientMessage a window manager sends: data.l[0] holds the WM_DELETE_WINDOW atom and
// data.l[1] a timestamp. XSync flushes it to the server before returning.
void XDisplay::request_close(WindowId window) {
    Display* d = dpy(display_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window.
    XSendEvent(d, window, False, NoEventMask, &event);
    XSync(d, False);
}

// Drawing before the window is mapped would be lost, so the loop waits for MapNotify, which
// StructureNotifyMask makes the server send. The image is then put once at (left, top).
WindowId XDisplay::show_image(const Image& image, int width, int height, int left, int top, std::string_view title) {
    Display* d = dpy(display_);
    const int screen = DefaultScreen(d);
    const Window w =
        XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            0, BlackPixel(d, screen), WhitePixel(d, screen));
    const std::string name(title);
    XStoreName(d, w, name.c_str());
    // Registering WM_DELETE_WINDOW makes a close arrive as a ClientMessage, which
    // received_close_request looks for.
    Atom wm_delete = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d, w, &wm_delete, 1);
    XSelectInput(d, w, ExposureMask | StructureNotifyMask);
    XMapWindow(d, w);
    for (XEvent e;;) {
        XNextEvent(d, &e);
        if (e.type == MapNotify && e.xmap.window == w) break;
    }

    // The image goes up as a 32-bit ZPixmap, the layout of the 24-bit visual of Xvfb.
    Visual* visual = DefaultVisual(d, screen);
    const int depth = DefaultDepth(d, screen);
    auto* data = static_cast<char*>(
        std::malloc(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u));
    // bytes_per_line 0 lets Xlib derive the row stride. The buffer allows 4 bytes per pixel, the
    // 32-bit layout named above.
    XImage* xi = XCreateImage(d, visual, static_cast<unsigned>(depth), ZPixmap, 0, data,
                              static_cast<unsigned>(image.width), static_cast<unsigned>(image.height), 32, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.at(x, y);
            // The bytes p[0], p[1] and p[2] become red, green and blue, matching capture; (0x11,
            // 0x22, 0x33) becomes 0x112233.
            XPutPixel(xi, x, y,
                      (static_cast<unsigned long>(p[0]) << 16) | (static_cast<unsigned long>(p[1]) << 8) | p[2]);
        }
    GC gc = XCreateGC(d, w, 0, nullptr);
    XPutImage(d, w, gc, xi, 0, 0, left, top, static_cast<unsigned>(image.width), static_cast<unsigned>(image.height));
    XFreeGC(d, gc);
    // XDestroyImage also frees the malloc'd pixel buffer, which is why it comes from malloc.
    XDestroyImage(xi);
    XSync(d, False);
    return w;
}

bool XDisplay::received_close_request(WindowId window) {
    Display* d = dpy(display_);
    XSync(d, False);
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom wm_delete = XInternAtom(d, "WM_DELETE_WINDOW", False);
    // XSync first, so messages already sent to the window are in the queue. Other ClientMessages
    // for the window are taken off and dropped; the first delete request returns true and leaves
    // later ones queued.
    XEvent e;
    while (XCheckTypedWindowEvent(d, window, ClientMessage, &e))
        if (e.xclient.message_type == protocols && static_cast<Atom>(e.xclient.data.l[0]) == wm_delete) return true;
    return false;
}

}  // namespace e2e
