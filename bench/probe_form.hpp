// A decorator that passes every event on to the form and lets a measurement look in.
#pragma once

#include <cstdint>
#include <functional>

#include "kalvendroth.hpp"

// Each hook, when set, runs beside the form's own handler; the form itself is untouched,
// so the program measured is the program shipped.
class ProbeForm final : public FormEvents {
public:
    explicit ProbeForm(Kalvendroth& form) : form_(form) {}

    // After the start-up handler has returned.
    std::function<void()> after_activate;
    // After each tick, with the motion command the tick found.
    std::function<void(const Variant& command_before)> after_tick;
    // Before the key handler.
    std::function<void(std::int16_t key_ascii)> before_key;

    void on_activate() override {
        form_.on_activate();
        if (after_activate) after_activate();
    }

    void on_tick() override {
        if (!after_tick) {
            form_.on_tick();
            return;
        }
        Variant before = form_.n;
        form_.on_tick();
        after_tick(before);
    }

    void on_key_press(std::int16_t& key_ascii) override {
        if (before_key) before_key(key_ascii);
        form_.on_key_press(key_ascii);
    }

    void on_mouse_move(std::int16_t button, std::int16_t shift, float& x, float& y) override {
        form_.on_mouse_move(button, shift, x, y);
    }

    void on_click() override { form_.on_click(); }
    void on_double_click() override { form_.on_double_click(); }

    // Sets Timer1 to 1 ms the way the user does: the mouse over the picture in speed mode.
    void move_mouse_near_origin() {
        float x = 1.0f, y = 1.0f;
        on_mouse_move(0, 0, x, y);
    }

private:
    Kalvendroth& form_;
};
