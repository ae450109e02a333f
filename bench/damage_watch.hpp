// Top-level windows watched through XDamage from a thread of the bench's own.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "presents.hpp"
#include "x_display.hpp"

using e2e::WindowId;

struct FirstPaint {
    WindowId window = 0;
    Clock::time_point created, mapped, painted;
};

// Holds its own X connection, on which it asks for every window made a child of the root
// (SubstructureNotify) and gives each such window a Damage object reporting raw rectangles
// the moment its CreateNotify arrives, before its owner can have mapped it, let alone drawn.
// Every event is kept with the time the watcher read it; the queries below wait on them.
// Xlib's macros stay in the source: only window ids leave this module.
class DamageWatch {
public:
    DamageWatch();  // connects to $DISPLAY; throws when it cannot or the server lacks DAMAGE
    ~DamageWatch();
    DamageWatch(const DamageWatch&) = delete;
    DamageWatch& operator=(const DamageWatch&) = delete;

    // The first damage on a window created after `since` that arrived after that window's
    // MapNotify; nothing when none came within `timeout`.
    std::optional<FirstPaint> await_first_paint(Clock::time_point since, std::chrono::milliseconds timeout);
    // When the first damage on `window` after `after` arrived; nothing after `timeout`.
    std::optional<Clock::time_point> await_damage(WindowId window, Clock::time_point after,
                                                  std::chrono::milliseconds timeout);
    // The damage on `window` that arrived in [from, to), in order.
    std::vector<DamageRect> damage(WindowId window, Clock::time_point from, Clock::time_point to);
    // Drops what arrived before `t`, so that a long run keeps only what it will still ask for.
    void forget_before(Clock::time_point t);
    // Every event since `since`, a line each with its time from then, for seeing what a
    // first paint really is.
    std::string describe(Clock::time_point since);

private:
    enum class Kind { created, mapped, unmapped, destroyed, damaged };
    struct Event {
        Kind kind;
        WindowId window;
        Clock::time_point arrived;
        DamageRect damage;  // damaged: the rectangle; created: the window's size
    };

    void watch();
    void record(const std::vector<Event>& batch);

    void* display_ = nullptr;
    int damage_event_ = 0;
    std::atomic<bool> stopping_ = false;
    int wake_[2] = {-1, -1};  // wakes the thread's poll to stop
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Event> events_;
    std::thread thread_;
};
