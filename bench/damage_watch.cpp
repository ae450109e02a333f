// The XDamage watcher's thread and the queries on what it saw.
#include "damage_watch.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

// Turns the stored display handle back into Xlib's type.
Display* dpy(void* d) { return static_cast<Display*>(d); }

// A window may be gone before its Damage object is asked for (SDL makes and destroys a
// small one to probe GL); the failed request needs no more than to be ignored.
int ignore_error(Display*, XErrorEvent*) { return 0; }

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

DamageWatch::DamageWatch() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
    display_ = d;
    // Xlib's error handler is process-wide, so this one swallows every X error from any connection
    // the process has.
    XSetErrorHandler(ignore_error);
    int error_base = 0, major = 1, minor = 1;
    // The query fills in the extension's first event number, and the version query asks for 1.1
    // before any Damage request is made.
    if (!XDamageQueryExtension(d, &damage_event_, &error_base) || !XDamageQueryVersion(d, &major, &minor)) {
        XCloseDisplay(d);
        throw std::runtime_error("the X server has no DAMAGE extension");
    }
    // Damage events arrive at that base plus XDamageNotify, the number watch() compares incoming
    // types against.
    damage_event_ += XDamageNotify;
    // Substructure events on the root report each top-level window's creation, mapping, unmapping
    // and destruction.
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    // XSync makes the server apply the selection before the thread starts, so no window created
    // after construction goes unseen.
    XSync(d, False);
    if (pipe(wake_) != 0) {
        XCloseDisplay(d);
        throw std::runtime_error("cannot make the watcher's pipe");
    }
    // The thread starts last, once the display, the event number and the pipe it uses are all set.
    thread_ = std::thread([this] { watch(); });
}

DamageWatch::~DamageWatch() {
    // The byte on the pipe wakes a poll that may otherwise wait forever; the join comes before the
    // display is closed because the thread reads from it.
    stopping_ = true;
    const char stop = 0;
    if (write(wake_[1], &stop, 1) != 1) std::perror("damage watch");
    thread_.join();
    close(wake_[0]);
    close(wake_[1]);
    XCloseDisplay(dpy(display_));
}

void DamageWatch::watch() {
    Display* d = dpy(display_);
    const Window root = DefaultRootWindow(d);
    pollfd waits[2] = {{ConnectionNumber(d), POLLIN, 0}, {wake_[0], POLLIN, 0}};
    std::vector<Event> batch;
    while (!stopping_) {
        // Whatever has come in is read and stamped at once; only an empty queue waits.
        const int queued = XEventsQueued(d, QueuedAfterReading);
        if (queued == 0) {
            // poll waits with no timeout on both the X socket and the wake pipe; the loop then
            // rechecks stopping_ before reading.
            poll(waits, 2, -1);
            continue;
        }
        // One stamp, taken before the batch is read, goes on every event in it, so a batch's
        // events share one arrival time.
        const Clock::time_point now = Clock::now();
        batch.clear();
        for (int i = 0; i < queued; ++i) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == CreateNotify && e.xcreatewindow.parent == root) {
                const auto& c = e.xcreatewindow;
                // Each new top-level window gets a Damage object reporting raw rectangles, one
                // notify per rectangle; the flush sends that request at once.
                XDamageCreate(d, c.window, XDamageReportRawRectangles);
                XFlush(d);
                batch.push_back({Kind::created, c.window, now, {now, 0, c.x, c.y, c.width, c.height, false}});
            } else if (e.type == MapNotify && e.xmap.event == root) {
                batch.push_back({Kind::mapped, e.xmap.window, now, {}});
            } else if (e.type == UnmapNotify && e.xunmap.event == root) {
                batch.push_back({Kind::unmapped, e.xunmap.window, now, {}});
            } else if (e.type == DestroyNotify && e.xdestroywindow.event == root) {
                batch.push_back({Kind::destroyed, e.xdestroywindow.window, now, {}});
            } else if (e.type == damage_event_) {
                // A Damage notify shares XEvent's storage and is read by reinterpreting it.
                const auto& n = reinterpret_cast<const XDamageNotifyEvent&>(e);
                batch.push_back({Kind::damaged,
                                 n.drawable,
                                 now,
                                 {now, n.timestamp, n.area.x, n.area.y, n.area.width, n.area.height, n.more != 0}});
            }
        }
        // The whole batch goes in under one lock, keeping events in arrival order.
        record(batch);
    }
}

void DamageWatch::record(const std::vector<Event>& batch) {
    if (batch.empty()) return;
    {
        const std::lock_guard lock(mutex_);
        events_.insert(events_.end(), batch.begin(), batch.end());
    }
    // Waiters are woken only after the lock has been released.
    arrived_.notify_all();
}

std::optional<FirstPaint> DamageWatch::await_first_paint(Clock::time_point since, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    std::optional<FirstPaint> found;
    // Each wake rescans every kept event from `since`: the first window created since then that is
    // mapped and afterwards damaged wins, so a window created at 0 ms, damaged at 1, mapped at 2
    // and damaged at 3 is painted at 3, the early damage being ignored; windows created before
    // `since` never match, and the timeout gives no value.
    arrived_.wait_until(lock, Clock::now() + timeout, [&] {
        std::vector<FirstPaint> seen;  // windows created since `since`
        auto of = [&](WindowId w) {
            auto it = std::find_if(seen.begin(), seen.end(), [w](const FirstPaint& p) { return p.window == w; });
            return it == seen.end() ? nullptr : &*it;
        };
        for (const Event& e : events_) {
            if (e.arrived < since) continue;
            if (e.kind == Kind::created) {
                seen.push_back({e.window, e.arrived, {}, {}});
            } else if (FirstPaint* p = of(e.window)) {
                if (e.kind == Kind::mapped && p->mapped == Clock::time_point{}) p->mapped = e.arrived;
                if (e.kind == Kind::damaged && p->mapped != Clock::time_point{}) {
                    p->painted = e.arrived;
                    found = *p;
                    return true;
                }
            }
        }
        return false;
    });
    return found;
}

std::optional<Clock::time_point> DamageWatch::await_damage(WindowId window, Clock::time_point after,
                                                           std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    std::optional<Clock::time_point> found;
    arrived_.wait_until(lock, Clock::now() + timeout, [&] {
        // The reverse search finds the last event at or before `after`, and only events past it
        // are scanned, so a damage stamped exactly at `after`, as one from the same batch would
        // be, does not count.
        auto it = std::find_if(events_.rbegin(), events_.rend(), [&](const Event& e) { return e.arrived <= after; });
        for (auto next = it.base(); next != events_.end(); ++next)
            if (next->kind == Kind::damaged && next->window == window) {
                found = next->arrived;
                return true;
            }
        return false;
    });
    return found;
}

// The range is half-open: a damage at `from` counts, one at `to` does not.
std::vector<DamageRect> DamageWatch::damage(WindowId window, Clock::time_point from, Clock::time_point to) {
    const std::lock_guard lock(mutex_);
    std::vector<DamageRect> found;
    for (const Event& e : events_)
        if (e.kind == Kind::damaged && e.window == window && e.arrived >= from && e.arrived < to)
            found.push_back(e.damage);
    return found;
}

void DamageWatch::forget_before(Clock::time_point t) {
    const std::lock_guard lock(mutex_);
    // Events are appended in nondecreasing steady-clock order, so everything before the first one
    // at or after t is exactly what is older.
    events_.erase(events_.begin(),
                  std::find_if(events_.begin(), events_.end(), [t](const Event& e) { return e.arrived >= t; }));
}

std::string DamageWatch::describe(Clock::time_point since) {
    const std::lock_guard lock(mutex_);
    std::string text;
    char line[160];
    for (const Event& e : events_) {
        if (e.arrived < since) continue;
        // Times are milliseconds after `since`; snprintf cuts short any line longer than the
        // 160-byte buffer.
        const double at = ms_between(since, e.arrived);
        switch (e.kind) {
        case Kind::created:
            // A created event's width and height are the window's own, kept in its damage field.
            std::snprintf(line, sizeof line, "%9.3f ms  window 0x%lx created %dx%d\n", at, e.window, e.damage.width,
                          e.damage.height);
            break;
        case Kind::mapped: std::snprintf(line, sizeof line, "%9.3f ms  window 0x%lx mapped\n", at, e.window); break;
        case Kind::unmapped: std::snprintf(line, sizeof line, "%9.3f ms  window 0x%lx unmapped\n", at, e.window); break;
        case Kind::destroyed:
            std::snprintf(line, sizeof line, "%9.3f ms  window 0x%lx destroyed\n", at, e.window);
            break;
        case Kind::damaged:
            std::snprintf(line, sizeof line, "%9.3f ms  window 0x%lx damaged %dx%d at %d,%d, server time %lu%s\n", at,
                          e.window, e.damage.width, e.damage.height, e.damage.x, e.damage.y, e.damage.server_ms,
                          e.damage.more ? ", more follow" : "");
            break;
        }
        text += line;
    }
    return text;
}
