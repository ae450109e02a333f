// The form under arbitrary event sequences: no crash, no error where the program has
// none, and the form's invariants after every event and at every yield.
//
// Mouse moves take any finite X and Y. Where X·Y/500+1 rounds outside 32 bits (speed
// mode) or X+Y overflows a float, the form raises "Overflow" or the float error, as the
// program would, and ends; the input then ends there too, once the error is checked to
// be exactly the one the arithmetic calls for. Esc and double clicks are among the
// events and must end the program; any other error or end breaks a property.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "form_rules.hpp"
#include "kalvendroth.hpp"
#include "property.hpp"
#include "runtime_error.hpp"
#include "storm_runtime.hpp"
#include "variant.hpp"

namespace {

// Unwinds to the end of the input where the program itself would stop.
struct InputEnds {};

// Start-ups delivered inside the yields of a start-up, at most this deep.
constexpr int k_max_startup_depth = 3;

constexpr std::int16_t k_esc = 27;

// Any finite float: infinities and NaNs have every exponent bit set, and clearing the
// top one leaves a finite value with the same sign and mantissa.
float any_finite_float(FuzzedDataProvider& data) {
    auto bits = data.ConsumeIntegral<std::uint32_t>();
    float value = std::bit_cast<float>(bits);
    if (!std::isfinite(value)) value = std::bit_cast<float>(bits & ~0x40000000u);
    return value;
}

// The message of the float-arithmetic error, as the form's arithmetic words it.
std::string float_error_message() {
    try {
        checked_float(HUGE_VAL);
    } catch (const RuntimeError& error) {
        return error.what();
    }
    property_broken("checked_float let an infinity through");
}

class EventFeed {
public:
    explicit EventFeed(FuzzedDataProvider& data) : data_(data), form_(runtime_) {
        runtime_.on_yield = [this] { at_yield(); };
    }

    void run() {
        try {
            while (data_.remaining_bytes() > 0) next_event();
        } catch (const InputEnds&) {
        }
    }

private:
    // The events waiting when a handler yields run inside it.
    void at_yield() {
        check_invariants("at a yield");
        int count = data_.ConsumeIntegralInRange<int>(0, 3);
        for (int i = 0; i < count && data_.remaining_bytes() > 0; ++i) next_event();
    }

    void next_event() {
        auto choice = data_.ConsumeIntegral<std::uint8_t>();
        if (choice == 0xFF) return double_click();
        // clang-format off
        switch (choice % 14) {
        case 0: case 1: case 2: case 3: case 4: tick(); break;
        case 5: case 6: case 7: key(); break;
        case 8: case 9: case 10: move(); break;
        case 11: case 12: click(); break;
        default: startup(); break;
        }
        // clang-format on
    }

    std::string state() const {
        return "l=" + form_.l.describe() + " m=" + form_.m.describe() + " mm=" + form_.mm.describe() +
               " n=" + form_.n.describe() + " nm=" + form_.nm.describe() + " v2=" + form_.v2.describe();
    }

    [[noreturn]] void broken(const std::string& what) const { property_broken(what + " [" + state() + "]"); }

    void check(bool holds, const char* what) const {
        if (!holds) broken(what);
    }

    // `when` and `event` make up the message only when an invariant is broken.
    void check_invariants(const char* when, const char* event = "") const {
        if (auto invariant = storm::broken_invariant(form_))
            broken(invariant->check + " " + when + event + ": " + invariant->detail);
    }

    // Runs a handler that must neither fail nor end the program.
    template <typename Handler>
    void quietly(const char* event, Handler handler) {
        try {
            handler();
        } catch (const RuntimeError& error) {
            broken(std::string(event) + " raised \"" + error.what() + "\"");
        } catch (const ProgramEnd&) {
            broken(std::string(event) + " ended the program");
        }
        check_invariants("after ", event);
    }

    // Runs a handler that must end the program, and ends the input with it.
    template <typename Handler>
    [[noreturn]] void ending(const char* event, Handler handler) {
        try {
            handler();
        } catch (const ProgramEnd&) {
            throw InputEnds{};
        } catch (const RuntimeError& error) {
            broken(std::string(event) + " raised \"" + error.what() + "\" instead of ending the program");
        }
        broken(std::string(event) + " did not end the program");
    }

    void tick() {
        long shows = runtime_.pictures_shown;
        quietly("a tick", [&] { form_.on_tick(); });
        check(runtime_.pictures_shown == shows + 1, "a tick did not show exactly one picture");
        if (auto display = storm::broken_display(form_, runtime_.last_shown, runtime_.pictures_copied > 0))
            broken("a tick: " + display->check + ": " + display->detail);
    }

    void key() {
        // Mostly the keys that mean something, so that the commands come often.
        std::int16_t code = 0;
        constexpr int command_key_count = static_cast<int>(std::size(storm::command_keys));
        auto pick = data_.ConsumeIntegralInRange<int>(0, 15);
        if (pick < command_key_count)
            code = storm::command_keys[pick].code;
        else if (pick == command_key_count)
            code = k_esc;
        else
            code = data_.ConsumeIntegral<std::int16_t>();

        if (code == k_esc)
            ending("Esc", [&] {
                std::int16_t esc = k_esc;
                form_.on_key_press(esc);
            });

        Variant n_before = form_.n;
        std::int16_t passed = code;
        quietly("a key press", [&] { form_.on_key_press(passed); });
        if (auto command = storm::command_of(code)) {
            if (!form_.n.same_as(Variant::integer(static_cast<std::int16_t>(*command))))
                broken("key " + std::to_string(code) + " did not give its command");
        } else if (!form_.n.same_as(n_before)) {
            broken("key " + std::to_string(code) + " changed n");
        }
    }

    void move() {
        float x = 0, y = 0;
        if (data_.ConsumeBool()) {
            // Over the window, in Picture1's scale.
            x = 0.015f * static_cast<float>(data_.ConsumeIntegralInRange<int>(-64, 1064) - 2);
            y = 0.025f * static_cast<float>(data_.ConsumeIntegralInRange<int>(-64, 664) - 2);
        } else {
            x = any_finite_float(data_);
            y = any_finite_float(data_);
        }
        auto button = data_.ConsumeIntegral<std::int16_t>();
        auto shift = data_.ConsumeIntegral<std::int16_t>();
        auto where = [&] { return "a mouse move to (" + std::to_string(x) + ", " + std::to_string(y) + ")"; };

        bool speed_mode = form_.nm == 0;
        Variant n_before = form_.n;
        Variant xy_before = form_.XYold;
        long periods_before = runtime_.periods_set;

        // What the move's arithmetic allows, worked out apart from the form.
        float sum = x + y;
        std::optional<std::int32_t> period;
        std::optional<std::string> error;
        if (speed_mode) {
            double rounded = std::nearbyint(double{x} * double{y} / 500.0 + 1.0);
            if (rounded >= -2147483648.0 && rounded <= 2147483647.0)
                period = static_cast<std::int32_t>(rounded);
            else
                error = "Overflow";
        }
        if (!error && !std::isfinite(sum)) error = float_error_message();

        float px = x, py = y;
        try {
            form_.on_mouse_move(button, shift, px, py);
        } catch (const RuntimeError& raised) {
            if (!error || *error != raised.what()) broken(where() + " raised \"" + raised.what() + "\"");
            // The handler stops at the failing operation: the period may be set, nothing else.
            check(form_.n.same_as(n_before) && form_.XYold.same_as(xy_before),
                  "a failed mouse move changed n or XYold");
            check(runtime_.periods_set == periods_before + (period ? 1 : 0),
                  "a failed mouse move set the wrong number of periods");
            check_invariants("after a failed mouse move");
            throw InputEnds{};
        } catch (const ProgramEnd&) {
            broken(where() + " ended the program");
        }
        if (error) broken(where() + " raised nothing, where \"" + *error + "\" was due");
        check_invariants("after a mouse move");

        if (speed_mode) {
            if (runtime_.periods_set != periods_before + 1 || runtime_.last_period != *period)
                broken(where() + " in speed mode did not set the period to " + std::to_string(*period));
            check(form_.n.same_as(n_before), "a mouse move in speed mode changed n");
        } else {
            check(runtime_.periods_set == periods_before, "a mouse move in hand mode set a period");
            Variant step = Variant::single(sum) < xy_before ? Variant(-2) : Variant(2);
            if (!form_.n.same_as(step)) broken(where() + " in hand mode gave n " + form_.n.describe());
        }
        check(form_.XYold.same_as(Variant::single(sum)), "a mouse move did not keep X + Y in XYold");
    }

    void click() {
        bool entering_hand_mode = form_.nm == 0;
        Variant n = form_.n, mm = form_.mm, m = form_.m;
        Variant n1 = form_.n1, mm1 = form_.mm1, m1 = form_.m1;
        quietly("a click", [&] { form_.on_click(); });
        if (entering_hand_mode) {
            check(form_.nm == 1, "a click in speed mode did not enter hand mode");
            check(form_.n1.same_as(n) && form_.mm1.same_as(mm) && form_.m1.same_as(m),
                  "entering hand mode did not keep n, mm, m");
            check(form_.n.same_as(n) && form_.mm.same_as(mm) && form_.m.same_as(m),
                  "entering hand mode changed n, mm or m");
        } else {
            check(form_.nm == 0, "a click in hand mode did not leave it");
            check(form_.n.same_as(n1) && form_.mm.same_as(mm1) && form_.m.same_as(m1),
                  "leaving hand mode did not restore n, mm, m");
        }
    }

    void startup() {
        if (startup_depth_ >= k_max_startup_depth) return;
        ++startup_depth_;
        quietly("the start-up", [&] { form_.on_activate(); });
        --startup_depth_;
        check(form_.n.same_as(1) && form_.hl.same_as(0) && form_.v1.same_as(23) && form_.v2.same_as(24),
              "the start-up did not end with its start values");
        check(!form_.frames[0], "the start-up filled slot 0");
        for (int i = 1; i <= 24; ++i)
            if (FakeRuntime::number_of(form_.frames[static_cast<std::size_t>(i)]) != i)
                broken("slot " + std::to_string(i) + " does not hold Image1(" + std::to_string(i) +
                       ") after the start-up");
    }

    [[noreturn]] void double_click() {
        ending("a double click", [&] { form_.on_double_click(); });
    }

    FuzzedDataProvider& data_;
    storm::StormRuntime runtime_;
    Kalvendroth form_;
    int startup_depth_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    EventFeed(provider).run();
    return 0;
}
