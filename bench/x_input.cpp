// Input sent through XTEST.
#include "x_input.hpp"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdexcept>

namespace {

// The header keeps the connection as void*, so the Xlib type is recovered here at each use.
Display* dpy(void* d) { return static_cast<Display*>(d); }

}  // namespace

XInput::XInput() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    // A constructor that throws never reaches the destructor, so the display is closed here before
    // throwing.
    if (!XTestQueryExtension(d, &event_base, &error_base, &major, &minor)) {
        XCloseDisplay(d);
        throw std::runtime_error("the X server has no XTEST extension");
    }
    // Set only after both checks pass, so a constructed XInput always holds an open connection
    // whose server has XTEST.
    display_ = d;
}

XInput::~XInput() { XCloseDisplay(dpy(display_)); }

void XInput::move_pointer(WindowId window, int x, int y) {
    Display* d = dpy(display_);
    int root_x = 0, root_y = 0;
    Window child = 0;
    // XTEST motion takes root-window pixels, so the client-area point is translated first; a
    // failed translation throws instead of moving the pointer anywhere.
    if (!XTranslateCoordinates(d, window, DefaultRootWindow(d), x, y, &root_x, &root_y, &child))
        throw std::runtime_error("cannot place the pointer: the window is gone");
    move_pointer_to_screen(root_x, root_y);
}

void XInput::move_pointer_to_screen(int x, int y) {
    Display* d = dpy(display_);
    // The flush pushes the queued motion to the server before the call returns.
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XFlush(d);
}

void XInput::park_pointer() {
    Display* d = dpy(display_);
    const int screen = DefaultScreen(d);
    // Five pixels in from the default screen's bottom-right corner, so the point stays on the
    // screen.
    move_pointer_to_screen(DisplayWidth(d, screen) - 5, DisplayHeight(d, screen) - 5);
}

XInput::Key XInput::key(const std::string& keysym) {
    Display* d = dpy(display_);
    const KeySym sym = XStringToKeysym(keysym.c_str());
    // An unknown keysym name and a keysym the keymap lacks both end as keycode 0 and give the same
    // error.
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
    if (code == 0) throw std::runtime_error("the keymap has no key for " + keysym);
    // Level 1 of a key is its shifted symbol, as "+" over "=" on a US keyboard.
    const bool shifted = XkbKeycodeToKeysym(d, code, 0, 0) != sym && XkbKeycodeToKeysym(d, code, 0, 1) == sym;
    return {code, shifted};
}

std::chrono::steady_clock::time_point XInput::key_down(const std::string& keysym) {
    Display* d = dpy(display_);
    const Key k = key(keysym);
    // Shift goes down before the key here and comes up after it in key_up, so the server sees the
    // shifted symbol for as long as the key is held.
    if (k.shifted) XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Shift_L), True, CurrentTime);
    XTestFakeKeyEvent(d, k.keycode, True, CurrentTime);
    // The key event is only queued at this point; the flush below sends it, so this time comes
    // just before the send.
    const auto sent = std::chrono::steady_clock::now();
    XFlush(d);
    return sent;
}

void XInput::key_up(const std::string& keysym) {
    Display* d = dpy(display_);
    const Key k = key(keysym);
    XTestFakeKeyEvent(d, k.keycode, False, CurrentTime);
    if (k.shifted) XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Shift_L), False, CurrentTime);
    XFlush(d);
}

void XInput::press(const std::string& keysym) {
    // Each half looks the key up again; the time key_down returns is dropped.
    key_down(keysym);
    key_up(keysym);
}

void XInput::click() {
    Display* d = dpy(display_);
    // Both button events go out in one flush, at the pointer's current position.
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XFlush(d);
}
