// The engine animation form: a cycle of 24 frames driven by the timer, keys and mouse.
#pragma once

#include <array>

#include "form_runtime.hpp"
#include "variant.hpp"

// The one form of the program. Its handlers share nothing but the form variables below:
// the keys, the mouse and the clicks store a motion command, and the next tick carries
// it out on the phase and shows the frame the phase selects.
class Kalvendroth final : public FormEvents {
public:
    explicit Kalvendroth(FormRuntime& runtime) : runtime_(runtime) {}

    void on_activate() override;
    void on_tick() override;
    void on_key_press(std::int16_t& key_ascii) override;
    void on_mouse_move(std::int16_t button, std::int16_t shift, float& x, float& y) override;
    void on_click() override;
    void on_double_click() override;

    // The form variables, in the form's order; all start empty.
    Variant l;            // animation phase, 0..v2-1; the slot shown is l + 1 + v2 * hl
    Variant m;            // 1 during a backward run
    Variant mm;           // 1 during a forward run that run forward started
    Variant n;            // motion command: 1 run, 0 stopped; -1, 3, -2, 2 one-shot
    Variant m1, mm1, n1;  // the run state put aside in hand mode
    Variant nm;           // mouse mode: 0 (or empty) speed, 1 hand
    Variant hl;           // frame-set selector
    Variant v1;           // step-back addend
    Variant v2;           // cycle length
    Variant XYold;        // X + Y at the previous mouse movement

    // Slot i holds the picture of Image1(i); slot 0 stays empty.
    std::array<IPictureDisp, 25> frames;

private:
    IPictureDisp& frame_slot(std::int32_t index);

    FormRuntime& runtime_;
};
