// DamageRect rectangles grouped into presents.
#include "presents.hpp"

#include <algorithm>

namespace {

// Edges are half-open: rectangles that only touch, such as x 0 width 500 and x 500, do not
// overlap.
bool overlap(const DamageRect& a, const DamageRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

std::vector<Present> group_presents(const std::vector<DamageRect>& damage) {
    std::vector<Present> presents;
    std::vector<const DamageRect*> current;
    for (const DamageRect& d : damage) {
        // The previous rectangle's `more` joins this one whatever its timestamp; otherwise it
        // needs the same server millisecond and no overlap with any rectangle of the current
        // present. The first rectangle always starts a present.
        const bool joins =
            !current.empty() &&
            (current.back()->more ||
             (d.server_ms == current.back()->server_ms &&
              std::none_of(current.begin(), current.end(), [&](const DamageRect* c) { return overlap(*c, d); })));
        if (!joins) {
            // A new present takes its arrival time from the rectangle that starts it.
            presents.push_back({d.arrived, 0});
            current.clear();
        }
        // Pointers into `damage` stay valid, as the vector is not changed during the loop.
        current.push_back(&d);
        ++presents.back().rectangles;
    }
    return presents;
}

std::vector<double> intervals_ms(const std::vector<Present>& presents) {
    std::vector<double> intervals;
    for (std::size_t i = 1; i < presents.size(); ++i)
        intervals.push_back(
            std::chrono::duration<double, std::milli>(presents[i].arrived - presents[i - 1].arrived).count());
    return intervals;
}
