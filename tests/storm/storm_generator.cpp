// The storm generator: weights chosen so every state of the form comes round often.
#include "storm_generator.hpp"

#include <cmath>
#include <random>

#include "form_rules.hpp"

namespace storm {

namespace {

// The engine's output is fixed by the standard; the library's distributions are not,
// so the draws below are made by hand to keep a seed's storm the same everywhere.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : engine_(seed) {}

    std::uint64_t below(std::uint64_t bound) { return engine_() % bound; }
    bool chance(std::uint64_t per_thousand) { return below(1000) < per_thousand; }
    double unit() { return static_cast<double>(engine_() >> 11) * 0x1p-53; }
    double between(double low, double high) { return low + (high - low) * unit(); }

    template <typename T, std::size_t N>
    T pick(const T (&choices)[N]) {
        return choices[below(N)];
    }

private:
    std::mt19937_64 engine_;
};

constexpr std::int16_t other_keys[] = {
    'a',
    '5',
    ' ',
    13,
    0,
    8,
    127,
    '=',
    '_',
    'A',
    0xE9,
    static_cast<std::int16_t>(0x2212),  // minus sign
    static_cast<std::int16_t>(0x2013),  // en dash
    static_cast<std::int16_t>(0xFF0E),  // fullwidth full stop
};

constexpr std::int16_t esc = 27;

// Picture1's scale: X below 14.955, Y below 14.925.
constexpr float picture_width = 14.955f;
constexpr float picture_height = 14.925f;

// Far enough out that |X·Y|/500 stays far inside 32 bits.
constexpr double far_out = 1.0e5;

constexpr int deepest_start_up = 2;

class Generator {
public:
    Generator(std::uint64_t seed, std::size_t events) : draw_(seed), budget_(events) {}

    EventList storm() {
        EventList events;
        while (budget_ > 0) events.push_back(next(0));
        return events;
    }

private:
    Event next(int depth) {
        --budget_;
        std::uint64_t roll = draw_.below(1000);
        if (roll < 330) return tick();
        if (roll < 590) return a_key();
        if (roll < 900) return a_move();
        if (roll < 990) return click();
        bool start_up_allowed = depth == 0 || (depth <= deepest_start_up && roll >= 997);
        return start_up_allowed ? a_start_up(depth) : tick();
    }

    Event a_key() {
        std::uint64_t roll = draw_.below(100);
        if (roll < 70) return key(draw_.pick(command_keys).code);
        if (roll < 90) return key(draw_.pick(other_keys));
        std::int16_t code = static_cast<std::int16_t>(draw_.below(65536) - 32768);
        return key(code == esc ? std::int16_t{'e'} : code);
    }

    Event a_move() {
        std::uint64_t roll = draw_.below(100);
        float x, y;
        if (roll < 8) {
            // The same place again: X + Y equal to XYold.
            x = last_x_;
            y = last_y_;
        } else if (roll < 55) {
            x = inside(picture_width);
            y = inside(picture_height);
        } else if (roll < 80) {
            double reach = draw_.pick({20.0, 1000.0, far_out});
            x = static_cast<float>(draw_.between(-reach, reach));
            y = static_cast<float>(draw_.between(-reach, reach));
        } else {
            // Whole positions make X·Y/500 + 1 land on halves now and then.
            x = static_cast<float>(static_cast<std::int64_t>(draw_.below(4001)) - 2000);
            y = static_cast<float>(static_cast<std::int64_t>(draw_.below(4001)) - 2000);
        }
        std::int16_t button = draw_.chance(200) ? static_cast<std::int16_t>(draw_.below(8)) : std::int16_t{0};
        std::int16_t shift = draw_.chance(200) ? static_cast<std::int16_t>(draw_.below(8)) : std::int16_t{0};
        last_x_ = x;
        last_y_ = y;
        return move(x, y, button, shift);
    }

    float inside(float extent) {
        float value = static_cast<float>(draw_.between(0.0, extent));
        return value < extent ? value : std::nextafter(extent, 0.0f);
    }

    Event a_start_up(int depth) {
        Event e = start_up();
        for (EventList& events : e.at_yield) {
            if (!draw_.chance(350)) continue;
            auto count = 1 + draw_.below(3);
            for (std::uint64_t i = 0; i < count && budget_ > 0; ++i) events.push_back(next(depth + 1));
        }
        return e;
    }

    Draw draw_;
    std::size_t budget_;
    float last_x_ = 0.0f, last_y_ = 0.0f;
};

}  // namespace

EventList generate_storm(std::uint64_t seed, std::size_t events) { return Generator(seed, events).storm(); }

}  // namespace storm
