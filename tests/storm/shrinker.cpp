// The shrinker's passes over the event tree.
#include "shrinker.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace storm {

namespace {

// Holds the smallest storm found so far in root_ and the failure it last produced. Each pass edits
// root_ in place, replays it through play_, and undoes the edit unless the same check still fails.
class Shrinker {
public:
    Shrinker(EventList events, StormFailure failure, const Player& play)
        : root_(std::move(events)), failure_(std::move(failure)), play_(play) {}

    // The passes repeat as a whole until a full round changes nothing, since one pass, such as
    // opening a start-up, can leave events that an earlier pass can now drop. The first pass
    // assigns changed so that each round starts afresh.
    Reduction run() {
        bool changed = true;
        while (changed) {
            changed = cut_after_failure();
            changed |= drop_from(root_);
            changed |= drop_pairs_from(root_);
            changed |= open_start_ups(root_);
            changed |= round_all_moves();
            changed |= simplify(root_);
        }
        return {std::move(root_), std::move(failure_), replays_};
    }

private:
    // A failure under a different check counts as not failing. On success failure_ takes the new
    // failure, so its event index follows the shortened storm that cut_after_failure uses next.
    bool still_fails() {
        ++replays_;
        auto failure = play_(root_);
        if (!failure || failure->check != failure_.check) return false;
        failure_ = std::move(*failure);
        return true;
    }

    // Tries a change made in place, and undoes it unless the same check still fails.
    template <typename Undo>
    bool keep_if_failing(Undo undo) {
        if (still_fails()) return true;
        undo();
        return false;
    }

    // The events after the failing one never ran.
    bool cut_after_failure() {
        // There is nothing to cut when the failing event is already the last one. The tail is
        // moved out and moved back only on undo.
        if (failure_.event + 1 >= root_.size()) return false;
        EventList tail(std::make_move_iterator(root_.begin() + static_cast<std::ptrdiff_t>(failure_.event + 1)),
                       std::make_move_iterator(root_.end()));
        root_.resize(failure_.event + 1);
        return keep_if_failing([&] {
            root_.insert(root_.end(), std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
        });
    }

    bool drop_from(EventList& list) {
        bool changed = false;
        // The chunk starts at half the list, at least 1, and halves until a round of single
        // events; a list of 7 tries chunks 3 and then 1. After a kept removal i stays put, because
        // the following events slid into place.
        for (std::size_t chunk = std::max<std::size_t>(list.size() / 2, 1);; chunk /= 2) {
            for (std::size_t i = 0; i < list.size();) {
                auto first = list.begin() + static_cast<std::ptrdiff_t>(i);
                auto last = list.begin() + static_cast<std::ptrdiff_t>(std::min(i + chunk, list.size()));
                EventList removed(std::make_move_iterator(first), std::make_move_iterator(last));
                list.erase(first, last);
                if (keep_if_failing([&] {
                        list.insert(list.begin() + static_cast<std::ptrdiff_t>(i),
                                    std::make_move_iterator(removed.begin()), std::make_move_iterator(removed.end()));
                    })) {
                    changed = true;
                } else {
                    i += chunk;
                }
            }
            if (chunk == 1) break;
        }
        // Nested yield lists are reduced only after this list has settled at every chunk size.
        for (Event& e : list)
            for (EventList& events : e.at_yield) changed |= drop_from(events);
        return changed;
    }

    // Events that only matter together, such as two clicks that leave the mouse mode as it
    // was, go only as a pair; short lists are small enough to try every pair.
    bool drop_pairs_from(EventList& list) {
        bool changed = false;
        // Pairs grow with the square of the length, so longer lists skip this step, though their
        // nested lists still get their own try.
        if (list.size() <= pairs_tried_up_to) {
            for (std::size_t i = 0; i + 1 < list.size(); ++i) {
                for (std::size_t j = i + 1; j < list.size();) {
                    // j is removed before i because i < j, and erasing i first would shift j. The
                    // undo inserts first back at i and then second at j, restoring both positions.
                    Event second = std::move(list[j]);
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
                    Event first = std::move(list[i]);
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    if (keep_if_failing([&] {
                            list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), std::move(first));
                            list.insert(list.begin() + static_cast<std::ptrdiff_t>(j), std::move(second));
                        })) {
                        changed = true;
                        // After a kept pair, index i now holds the next event, so j restarts just
                        // after it; when no j remains, the pass goes on to the next i.
                        j = i + 1;
                        if (i + 1 >= list.size()) break;
                    } else {
                        ++j;
                    }
                }
            }
        }
        for (Event& e : list)
            for (EventList& events : e.at_yield) changed |= drop_pairs_from(events);
        return changed;
    }

    // A start-up's events, taken out of it: first without the start-up, then right after
    // an empty one, then right before it.
    bool open_start_ups(EventList& list) {
        bool changed = false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].kind != Event::Kind::StartUp || count_events({list[i]}) == 1) continue;
            EventList inner;
            // The yield lists are flattened in yield order, so each candidate keeps the inner
            // events' order but not which yield they came at.
            for (const EventList& events : list[i].at_yield) inner.insert(inner.end(), events.begin(), events.end());
            const Event original = list[i];
            const EventList candidates[] = {
                inner,
                concatenate({start_up()}, inner),
                concatenate(inner, {start_up()}),
            };
            bool opened = false;
            // The three candidates are tried in order and the first that still fails is kept. The
            // undo splices the original back over as many events as that candidate inserted.
            for (const EventList& replacement : candidates) {
                splice(list, i, 1, replacement);
                if (keep_if_failing([&] { splice(list, i, replacement.size(), {original}); })) {
                    opened = true;
                    break;
                }
            }
            if (opened) {
                changed = true;
            } else {
                for (EventList& events : list[i].at_yield) changed |= open_start_ups(events);
            }
        }
        return changed;
    }

    static void for_each_move(EventList& list, const std::function<void(Event&)>& visit) {
        for (Event& e : list) {
            if (e.kind == Event::Kind::Move) visit(e);
            for (EventList& events : e.at_yield) for_each_move(events, visit);
        }
    }

    // All positions rounded at once keep what ties them, such as a place visited twice.
    bool round_all_moves() {
        bool any = false;
        // This checks first, so a storm with only whole positions costs no replay.
        for_each_move(root_, [&](Event& e) { any |= std::nearbyint(e.x) != e.x || std::nearbyint(e.y) != e.y; });
        if (!any) return false;
        // The rounding reaches every nested list, so the whole tree is copied and restored whole
        // on undo.
        const EventList original = root_;
        for_each_move(root_, [](Event& e) {
            e.x = std::nearbyint(e.x);
            e.y = std::nearbyint(e.y);
        });
        return keep_if_failing([&] { root_ = original; });
    }

    // Whole mouse positions and no buttons read more easily.
    bool simplify(EventList& list) {
        bool changed = false;
        for (Event& e : list) {
            if (e.kind == Event::Kind::Move) {
                const Event original = e;
                // Buttons and shift are cleared and kept only if the check still fails. Rounding
                // is then tried on its own from whatever that left, so either change can stay
                // without the other.
                if (e.button != 0 || e.shift != 0) {
                    e.button = e.shift = 0;
                    changed |= keep_if_failing([&] { e = original; });
                }
                const Event before_rounding = e;
                float x = std::nearbyint(e.x), y = std::nearbyint(e.y);
                if (x != e.x || y != e.y) {
                    e.x = x;
                    e.y = y;
                    changed |= keep_if_failing([&] { e = before_rounding; });
                }
            }
            for (EventList& events : e.at_yield) changed |= simplify(events);
        }
        return changed;
    }

    static EventList concatenate(EventList a, const EventList& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    // Replaces length events starting at at with replacement. With a candidate's size as the
    // length, it also takes that candidate out again.
    static void splice(EventList& list, std::size_t at, std::size_t length, const EventList& replacement) {
        auto first = list.begin() + static_cast<std::ptrdiff_t>(at);
        list.erase(first, first + static_cast<std::ptrdiff_t>(length));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), replacement.begin(), replacement.end());
    }

    // At 40 events one pass tries 40 × 39 / 2 = 780 pairs.
    static constexpr std::size_t pairs_tried_up_to = 40;

    EventList root_;
    StormFailure failure_;
    const Player& play_;
    // Counts every replay across all passes and is returned in the Reduction.
    long replays_ = 0;
};

}  // namespace

Reduction shrink(EventList events, const StormFailure& failure, const Player& play) {
    // failure is copied into the shrinker, so the caller's copy stays as it was while the shrinker
    // replaces its own.
    return Shrinker(std::move(events), failure, play).run();
}

}  // namespace storm
