// DamageRect rectangles grouped into the presents that made them, and the times between presents.
#pragma once

#include <chrono>
#include <vector>

using Clock = std::chrono::steady_clock;

// One DamageNotify on a window.
struct DamageRect {
    Clock::time_point arrived;    // when the bench read it
    unsigned long server_ms = 0;  // the server's timestamp
    int x = 0, y = 0, width = 0, height = 0;
    bool more = false;  // another rectangle of the same drawing follows at once
};

struct Present {
    Clock::time_point arrived;  // its first rectangle's
    int rectangles = 0;
};

// A present may damage several rectangles: one drawing request whose region has several
// boxes (chained by `more`), or several requests in a row (one per updated rectangle).
// A rectangle belongs to the present before it when that one's last rectangle said more
// would follow, or when it carries the same server timestamp and overlaps none of that
// present's rectangles. Two presents in the same millisecond draw the same area, so the
// overlap tells them apart where the timestamp cannot.
std::vector<Present> group_presents(const std::vector<DamageRect>& damage);

// The times between consecutive presents, in milliseconds.
std::vector<double> intervals_ms(const std::vector<Present>& presents);
