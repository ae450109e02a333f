// The storm's player: one fresh form, its reference, and the checks between them.
#include "storm_replay.hpp"

#include <vector>

#include "kalvendroth.hpp"
#include "runtime_error.hpp"
#include "storm_runtime.hpp"

namespace storm {

namespace {

bool is_one_shot(const Slot& n) { return n && (*n == -1 || *n == 3 || *n == -2 || *n == 2); }

// (m, mm) is a flag pair the tick can leave: both empty, both 0, or exactly one 1.
bool is_flag_pair(const Slot& m, const Slot& mm) {
    if (!m && !mm) return true;
    if (!m || !mm) return false;
    return (*m == 0 && *mm == 0) || (*m == 0 && *mm == 1) || (*m == 1 && *mm == 0);
}

bool run_state_allowed(const Slot& m, const Slot& mm, const Slot& n) {
    if (!is_flag_pair(m, mm)) return false;
    if (is_one_shot(n) || n == 1) return true;
    if (n == 0) return m == 0 && mm == 0;
    if (!n) return !m && !mm;
    return false;
}

std::string show(const Slot& s) { return s ? std::to_string(*s) : "empty"; }

std::string show_run_state(const Slot& m, const Slot& mm, const Slot& n) {
    return "m " + show(m) + ", mm " + show(mm) + ", n " + show(n);
}


class Replay {
public:
    Replay(FormModel& model, StormStats* stats) : model_(model), stats_(stats) {
        runtime_.on_yield = [this] { at_yield(); };
    }

    std::optional<StormFailure> run(const EventList& events) {
        try {
            for (std::size_t i = 0; i < events.size(); ++i) {
                where_.assign(1, i);
                deliver(events[i]);
            }
        } catch (const Failed& failed) {
            return failed.failure;
        }
        return std::nullopt;
    }

private:
    // Thrown to leave the storm at the first broken check, through any start-up handler.
    struct Failed {
        StormFailure failure;
    };

    struct RunningStartUp {
        const Event* event;
        int yields;
    };

    [[noreturn]] void fail(std::string check, std::string detail) {
        std::string where;
        for (std::size_t i = 0; i < where_.size(); ++i) {
            if (i > 0) where += ", ";
            where += (i % 2 == 0 ? "event " : "yield ") + std::to_string(where_[i] + (i % 2 == 0 ? 1 : 0));
        }
        throw Failed{{std::move(check), std::move(detail), std::move(where), where_.front()}};
    }

    void deliver(const Event& e) {
        count(e);
        try {
            switch (e.kind) {
            case Event::Kind::Tick:
                form_.on_tick();
                model_.tick();
                count_tick_outcome();
                break;
            case Event::Kind::Key: {
                std::int16_t code = e.code;
                form_.on_key_press(code);
                if (code != e.code)
                    fail("key code changed", std::to_string(e.code) + " became " + std::to_string(code));
                model_.key(e.code);
                break;
            }
            case Event::Kind::Move: {
                float x = e.x, y = e.y;
                form_.on_mouse_move(e.button, e.shift, x, y);
                model_.move(e.x, e.y);
                break;
            }
            case Event::Kind::Click:
                form_.on_click();
                model_.click();
                break;
            case Event::Kind::StartUp: {
                running_.push_back({&e, 0});
                form_.on_activate();
                int yields = running_.back().yields;
                running_.pop_back();
                if (yields != Event::yields_per_start_up)
                    fail("start-up yields", std::to_string(yields) + " yields, not 24");
                model_.start_values();
                break;
            }
            }
        } catch (const RuntimeError& error) {
            fail("run-time error", error.what());
        } catch (const ProgramEnd&) {
            fail("program end", "the form ended the program");
        }
        check(e.kind == Event::Kind::Tick);
    }

    void at_yield() {
        if (running_.empty()) fail("yield outside the start-up", "");
        std::size_t depth = running_.size() - 1;
        int yield = ++running_[depth].yields;
        if (yield > Event::yields_per_start_up) fail("start-up yields", "a yield after the 24th");
        model_.copied(yield);
        int in_slot = FakeRuntime::number_of(form_.frames[static_cast<std::size_t>(yield)]);
        if (in_slot != yield)
            fail("differs from the reference in frames", "slot " + std::to_string(yield) + " holds picture " +
                                                             std::to_string(in_slot) + " at its yield");
        check(false);
        const EventList& events = running_[depth].event->at_yield[static_cast<std::size_t>(yield - 1)];
        where_.push_back(static_cast<std::size_t>(yield));
        for (std::size_t i = 0; i < events.size(); ++i) {
            where_.push_back(i);
            deliver(events[i]);
            where_.pop_back();
        }
        where_.pop_back();
    }

    Slot read(const Variant& v, const char* name) {
        if (v.is_empty()) return std::nullopt;
        if (v.kind() != Variant::Kind::Integer)
            fail("not a 16-bit integer", std::string(name) + " holds " + v.describe());
        return v.to_integer();
    }

    void check(bool ticked) {
        Slot l = read(form_.l, "l"), m = read(form_.m, "m"), mm = read(form_.mm, "mm"), n = read(form_.n, "n");
        Slot m1 = read(form_.m1, "m1"), mm1 = read(form_.mm1, "mm1"), n1 = read(form_.n1, "n1");
        Slot nm = read(form_.nm, "nm");

        if (m == 1 && mm == 1) fail("m and mm both 1", show_run_state(m, mm, n));
        if (!run_state_allowed(m, mm, n)) fail("n against m and mm", show_run_state(m, mm, n));
        if (!run_state_allowed(m1, mm1, n1)) fail("n1 against m1 and mm1", show_run_state(m1, mm1, n1));
        if (l && (*l < 0 || *l > 23)) fail("l outside 0..23", "l " + show(l));
        if (ticked) {
            int shown = runtime_.last_shown;
            bool slot_one_filled = runtime_.pictures_copied > 0;
            if (slot_one_filled ? shown < 1 || shown > 24 : shown != 0)
                fail("slot shown outside 1..24", "showed " + std::to_string(shown) +
                                                     (slot_one_filled ? "" : " before any start-up"));
        }

        against_model("l", l, model_.l);
        against_model("m", m, model_.m);
        against_model("mm", mm, model_.mm);
        against_model("n", n, model_.n);
        against_model("m1", m1, model_.m1);
        against_model("mm1", mm1, model_.mm1);
        against_model("n1", n1, model_.n1);
        against_model("nm", nm, model_.nm);
        Variant xy_old = model_.xy_old ? Variant::single(*model_.xy_old) : Variant();
        if (!form_.XYold.same_as(xy_old))
            fail("differs from the reference in XYold",
                 "form " + form_.XYold.describe() + ", reference " + xy_old.describe());
        start_value("hl", form_.hl, Variant(0));
        start_value("v1", form_.v1, Variant(23));
        start_value("v2", form_.v2, Variant(24));
        if (runtime_.pictures_shown != model_.pictures_shown || runtime_.last_shown != model_.last_shown)
            fail("differs from the reference in the picture shown",
                 "form showed " + std::to_string(runtime_.pictures_shown) + " pictures, the last " +
                     std::to_string(runtime_.last_shown) + "; reference " + std::to_string(model_.pictures_shown) +
                     ", the last " + std::to_string(model_.last_shown));
        if (runtime_.periods_set != model_.periods_set || runtime_.last_period != model_.last_period)
            fail("differs from the reference in Timer1's period",
                 "form set " + std::to_string(runtime_.periods_set) + " periods, the last " +
                     std::to_string(runtime_.last_period) + " ms; reference " + std::to_string(model_.periods_set) +
                     ", the last " + std::to_string(model_.last_period) + " ms");
    }

    void against_model(const char* name, const Slot& actual, const Slot& expected) {
        if (actual != expected)
            fail(std::string("differs from the reference in ") + name,
                 "form " + show(actual) + ", reference " + show(expected));
    }

    void start_value(const char* name, const Variant& actual, const Variant& start) {
        const Variant expected = model_.started ? start : Variant();
        if (!actual.same_as(expected))
            fail(std::string("differs from the reference in ") + name,
                 "form " + actual.describe() + ", reference " + expected.describe());
    }

    void count(const Event& e) {
        if (!stats_) return;
        StormStats& s = *stats_;
        ++s.events;
        if (running_.size() > 0) ++s.events_at_yields;
        switch (e.kind) {
        case Event::Kind::Tick:
            if (model_.filled == 0) ++s.ticks_without_picture;
            if (!model_.started && is_one_shot(model_.n)) ++s.ticks_with_command_waiting;
            if (model_.started) ++s.ticks_started;
            break;
        case Event::Kind::Key:
            if (e.code == ',' || e.code == '+' || e.code == '-' || e.code == '.' || e.code == '*' || e.code == '/')
                ++s.command_keys;
            else
                ++s.other_keys;
            break;
        case Event::Kind::Move:
            if (value(model_.nm) == 1)
                ++s.hand_moves;
            else if (e.x >= 0.0f && e.x < 14.955f && e.y >= 0.0f && e.y < 14.925f)
                ++s.speed_moves_inside;
            else
                ++s.speed_moves_outside;
            break;
        case Event::Kind::Click:
            ++(value(model_.nm) == 0 ? s.clicks_to_hand : s.clicks_to_speed);
            break;
        case Event::Kind::StartUp:
            ++s.start_ups;
            if (model_.started) ++s.start_ups_again;
            if (!running_.empty()) ++s.start_ups_inside_start_ups;
            break;
        }
    }

    void count_tick_outcome() {
        if (!stats_) return;
        if (model_.m == 1) ++stats_->backward_ticks;
        if (model_.mm == 1) ++stats_->forward_run_ticks;
        if (model_.n == 0) ++stats_->stopped_ticks;
    }

    StormRuntime runtime_;
    Kalvendroth form_{runtime_};
    FormModel& model_;
    StormStats* stats_;
    std::vector<RunningStartUp> running_;
    std::vector<std::size_t> where_;  // outermost event, then yield and event for each start-up entered
};

}  // namespace

std::optional<StormFailure> replay(const EventList& events, FormModel& model, StormStats* stats) {
    return Replay(model, stats).run(events);
}

std::optional<StormFailure> replay(const EventList& events, StormStats* stats) {
    FormModel model;
    return replay(events, model, stats);
}

}  // namespace storm
