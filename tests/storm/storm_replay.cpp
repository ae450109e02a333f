// The storm's player: one fresh form, its reference, and the checks between them.
#include "storm_replay.hpp"

#include <vector>

#include "form_rules.hpp"
#include "kalvendroth.hpp"
#include "runtime_error.hpp"
#include "storm_runtime.hpp"

namespace storm {

namespace {

// A fresh Kalvendroth on its own StormRuntime is played event by event, with the reference
// FormModel advanced after the form, and their states are compared after every event and at every
// yield.
class Replay {
public:
    Replay(FormModel& model, StormStats* stats) : model_(model), stats_(stats) {
        // Each yield the form makes re-enters the Replay, which plays that yield's events before
        // the handler goes on; the lambda captures this, so the Replay must not move while the
        // form runs.
        runtime_.on_yield = [this] { at_yield(); };
    }

    std::optional<StormFailure> run(const EventList& events) {
        try {
            for (std::size_t i = 0; i < events.size(); ++i) {
                // where_ restarts at the outermost index for each top-level event; at_yield pushes
                // and pops deeper entries.
                where_.assign(1, i);
                deliver(events[i]);
            }
        } catch (const Failed& failed) {
            // The first broken check ends the whole storm; the events after it are not played.
            return failed.failure;
        }
        return std::nullopt;
    }

private:
    // Thrown to leave the storm at the first broken check, through any start-up handler.
    struct Failed {
        StormFailure failure;
    };

    // One entry for each start-up whose handler is running, innermost last, with the yields it has
    // made so far.
    struct RunningStartUp {
        const Event* event;
        int yields;
    };

    [[noreturn]] void fail(std::string check, std::string detail) {
        std::string where;
        // Even positions are event indices, printed from 1; odd ones are yield numbers, already
        // from 1, so {37, 5, 1} reads "event 38, yield 5, event 2".
        for (std::size_t i = 0; i < where_.size(); ++i) {
            if (i > 0) where += ", ";
            where += (i % 2 == 0 ? "event " : "yield ") + std::to_string(where_[i] + (i % 2 == 0 ? 1 : 0));
        }
        // The event field keeps the outermost index, counted from 0.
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
                // The handler gets a copy, and the check fails if that copy comes back changed.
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
                // The start-up is pushed before on_activate so at_yield finds it on top, and its
                // yield count is read before the pop.
                running_.push_back({&e, 0});
                form_.on_activate();
                int yields = running_.back().yields;
                running_.pop_back();
                if (yields != Event::yields_per_start_up)
                    fail("start-up yields", std::to_string(yields) + " yields, not 24");
                // The model takes its start values only after the whole start-up, including the
                // events at its yields.
                model_.start_values();
                break;
            }
            }
        } catch (const RuntimeError& error) {
            fail("run-time error", error.what());
        } catch (const ProgramEnd&) {
            fail("program end", "the form ended the program");
        }
        // Only a tick turns on the display check.
        check(e.kind == Event::Kind::Tick);
    }

    void at_yield() {
        // A yield with no start-up running fails at once.
        if (running_.empty()) fail("yield outside the start-up", "");
        std::size_t depth = running_.size() - 1;
        // Yields count against the innermost start-up, so nested start-ups each need their own 24.
        int yield = ++running_[depth].yields;
        if (yield > Event::yields_per_start_up) fail("start-up yields", "a yield after the 24th");
        model_.copied(yield);
        // At yield k, slot k must already hold picture k: at yield 5, frames[5] must be picture 5.
        int in_slot = FakeRuntime::number_of(form_.frames[static_cast<std::size_t>(yield)]);
        if (in_slot != yield)
            fail("differs from the reference in frames",
                 "slot " + std::to_string(yield) + " holds picture " + std::to_string(in_slot) + " at its yield");
        // The form is checked at the yield itself, before any of the yield's events arrive.
        check(false);
        const EventList& events = running_[depth].event->at_yield[static_cast<std::size_t>(yield - 1)];
        // The yield number and then each event index are pushed, so a failure inside reports the
        // full nesting.
        where_.push_back(static_cast<std::size_t>(yield));
        for (std::size_t i = 0; i < events.size(); ++i) {
            where_.push_back(i);
            deliver(events[i]);
            where_.pop_back();
        }
        where_.pop_back();
    }

    // The invariants come first because against_model relies on them; the display check also needs
    // to know whether any picture was copied.
    void check(bool ticked) {
        if (auto broken = broken_invariant(form_)) fail(broken->check, broken->detail);
        if (ticked)
            if (auto broken = broken_display(form_, runtime_.last_shown, runtime_.pictures_copied > 0))
                fail(broken->check, broken->detail);

        against_model("l", form_.l, model_.l);
        against_model("m", form_.m, model_.m);
        against_model("mm", form_.mm, model_.mm);
        against_model("n", form_.n, model_.n);
        against_model("m1", form_.m1, model_.m1);
        against_model("mm1", form_.mm1, model_.mm1);
        against_model("n1", form_.n1, model_.n1);
        against_model("nm", form_.nm, model_.nm);
        // An empty optional in the model stands for an empty Variant in the form.
        Variant xy_old = model_.xy_old ? Variant::single(*model_.xy_old) : Variant();
        if (!form_.XYold.same_as(xy_old))
            fail("differs from the reference in XYold",
                 "form " + form_.XYold.describe() + ", reference " + xy_old.describe());
        // Until the model has started, these three must still be empty Variants.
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

    // Only after broken_invariant has passed the variable.
    void against_model(const char* name, const Variant& variable, const Slot& expected) {
        Slot actual = slot_of(variable);
        if (actual != expected)
            fail(std::string("differs from the reference in ") + name,
                 "form " + show(actual) + ", reference " + show(expected));
    }

    void start_value(const char* name, const Variant& actual, const Variant& start) {
        // Before the start values, the expected value is an empty Variant.
        const Variant expected = model_.started ? start : Variant();
        if (!actual.same_as(expected))
            fail(std::string("differs from the reference in ") + name,
                 "form " + actual.describe() + ", reference " + expected.describe());
    }

    // Stats are taken before the event is handled, so they describe the state that the event
    // meets.
    void count(const Event& e) {
        if (!stats_) return;
        StormStats& s = *stats_;
        ++s.events;
        // A non-empty running_ means the event arrived at a yield.
        if (running_.size() > 0) ++s.events_at_yields;
        switch (e.kind) {
        case Event::Kind::Tick:
            if (model_.filled == 0) ++s.ticks_without_picture;
            if (!model_.started && is_one_shot(model_.n)) ++s.ticks_with_command_waiting;
            if (model_.started) ++s.ticks_started;
            break;
        case Event::Kind::Key: ++(command_of(e.code) ? s.command_keys : s.other_keys); break;
        case Event::Kind::Move:
            if (value(model_.nm) == 1)
                ++s.hand_moves;
            else if (e.x >= 0.0f && e.x < 14.955f && e.y >= 0.0f && e.y < 14.925f)
                ++s.speed_moves_inside;
            else
                ++s.speed_moves_outside;
            break;
        case Event::Kind::Click: ++(value(model_.nm) == 0 ? s.clicks_to_hand : s.clicks_to_speed); break;
        case Event::Kind::StartUp:
            ++s.start_ups;
            if (model_.started) ++s.start_ups_again;
            if (!running_.empty()) ++s.start_ups_inside_start_ups;
            break;
        }
    }

    // Called after model_.tick, so these count the state each tick ends in.
    void count_tick_outcome() {
        if (!stats_) return;
        if (model_.m == 1) ++stats_->backward_ticks;
        if (model_.mm == 1) ++stats_->forward_run_ticks;
        if (model_.n == 0) ++stats_->stopped_ticks;
    }

    StormRuntime runtime_;
    // Declared after runtime_, so the runtime is built before the form that receives it.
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
    // Each replay without a model gets a fresh one.
    FormModel model;
    return replay(events, model, stats);
}

}  // namespace storm
