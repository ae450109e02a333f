// The form's six handlers.
#include "kalvendroth.hpp"

#include "runtime_error.hpp"

namespace {

// X + Y to single precision, raising the float error where the sum overflows.
float sum_of(float x, float y) {
    float sum = x + y;
    checked_float(sum);
    return sum;
}

}  // namespace

IPictureDisp& Kalvendroth::frame_slot(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(frames.size())) throw RuntimeError("Subscript out of range");
    return frames[static_cast<std::size_t>(index)];
}

// Fills the frame table from the image controls, letting waiting events in after each
// copy, and only then gives the motion command and the cycle its start values.
void Kalvendroth::on_activate() {
    for (Variant i = 1; i <= 24; i = i + 1) {
        IPictureDisp picture = runtime_.image1_picture(i.to_integer());
        frame_slot(i.to_long()) = std::move(picture);
        runtime_.yield();
    }
    n = 1;
    hl = 0;
    v1 = 23;
    v2 = 24;
}

void Kalvendroth::on_tick() {
    // A one-shot command given before the start values waits for them, which replace it
    // by run; carrying it out now would take a remainder by the still empty v2.
    bool waits_for_start_values = v2.is_empty() && (n == -1 || n == 3 || n == -2 || n == 2);
    if (!waits_for_start_values) {
        // clang-format off
        if (n == -1) { l = (l + v1) % v2; mm = 0; m = 1; n = 1; }
        if (n == 3) { l = (l + 1) % v2; m = 0; mm = 1; n = 1; }
        if (n == -2) { l = (l + v1 + m + mm) % v2; mm = 0; m = 0; n = 0; }
        if (n == 2) { l = (l + 1 - m - mm) % v2; mm = 0; m = 0; n = 0; }
        if (n != 0 && m == 0) l = (l + n) % v2;
        if (m == 1) l = (l + v1) % v2;
        // clang-format on
    }
    runtime_.picture1_show(frame_slot((1 + l + hl * v2).to_long()));
}

void Kalvendroth::on_key_press(std::int16_t& key_ascii) {
    if (key_ascii == 27) runtime_.end();
    Variant key = chr(key_ascii);
    if (key == Variant::string("-")) n = -1;
    if (key == Variant::string("+") || key == Variant::string(",")) n = 3;
    if (key == Variant::string("/")) n = -2;
    if (key == Variant::string("*") || key == Variant::string(".")) n = 2;
}

void Kalvendroth::on_mouse_move(std::int16_t, std::int16_t, float& x, float& y) {
    if (nm == 0) {
        // Double precision throughout, so the period rounds as the exact value would.
        double period = checked_float(double{x} * double{y} / 500.0 + 1.0);
        runtime_.timer1_set_interval(round_to_long(period));
    } else {
        n = Variant::single(sum_of(x, y)) < XYold ? Variant(-2) : Variant(2);
    }
    XYold = Variant::single(sum_of(x, y));
}

void Kalvendroth::on_click() {
    // clang-format off
    if (nm == 0) { n1 = n; mm1 = mm; m1 = m; }
    nm = (nm + 1) % 2;
    if (nm == 0) { n = n1; mm = mm1; m = m1; }
    // clang-format on
}

void Kalvendroth::on_double_click() { runtime_.end(); }
