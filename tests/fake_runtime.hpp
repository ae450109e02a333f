// A form runtime without a window: it records what the form did and delivers queued events.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "form_runtime.hpp"
#include "runtime_error.hpp"

// A picture that knows which frame it is.
struct FakePicture final : Picture {
    explicit FakePicture(int number_) : number(number_) {}
    int number;
};

class FakeRuntime final : public FormRuntime {
public:
    using Event = std::function<void(FormEvents&)>;

    FakeRuntime() {
        for (int i = 1; i <= 24; ++i) pictures_.push_back(std::make_shared<FakePicture>(i));
    }

    // The form whose handlers queued events are delivered to.
    void attach(FormEvents& form) { form_ = &form; }

    // Delivers `event` inside the yield with this number, counting from 1.
    void at_yield(int yield_number, Event event) { at_yield_[yield_number].push_back(std::move(event)); }

    // Image1(number)'s picture, as the form would hold it.
    const IPictureDisp& picture(int number) const { return pictures_.at(static_cast<std::size_t>(number - 1)); }

    // The frame number of a picture reference; 0 for an empty one.
    static int number_of(const IPictureDisp& picture) {
        return picture ? static_cast<const FakePicture&>(*picture).number : 0;
    }

    IPictureDisp image1_picture(std::int16_t index) override {
        if (index < 1 || index > 24 || index == failing_image)
            throw RuntimeError("Control array element doesn't exist");
        return picture(index);
    }

    void picture1_show(IPictureDisp picture) override { shown.push_back(number_of(picture)); }

    void timer1_set_interval(std::int32_t milliseconds) override { periods.push_back(milliseconds); }

    void yield() override {
        ++yields;
        auto due = at_yield_.extract(yields);
        if (due.empty()) return;
        for (auto& event : due.mapped()) event(*form_);
    }

    [[noreturn]] void end() override {
        ended = true;
        throw ProgramEnd{};
    }

    // What the form did.
    std::vector<int> shown;             // frame numbers written to Picture1, 0 for none
    std::vector<std::int32_t> periods;  // periods written to Timer1
    int yields = 0;
    bool ended = false;

    // An image control that fails when asked for, to test what a failure leaves behind.
    int failing_image = 0;

private:
    std::vector<IPictureDisp> pictures_;
    std::map<int, std::vector<Event>> at_yield_;
    FormEvents* form_ = nullptr;
};

// Events as a test queues them.
namespace event {
inline FakeRuntime::Event tick() {
    return [](FormEvents& f) { f.on_tick(); };
}
inline FakeRuntime::Event key(std::int16_t code) {
    return [code](FormEvents& f) {
        std::int16_t c = code;
        f.on_key_press(c);
    };
}
inline FakeRuntime::Event click() {
    return [](FormEvents& f) { f.on_click(); };
}
inline FakeRuntime::Event move(float x, float y) {
    return [x, y](FormEvents& f) {
        float fx = x, fy = y;
        f.on_mouse_move(0, 0, fx, fy);
    };
}
inline FakeRuntime::Event activate() {
    return [](FormEvents& f) { f.on_activate(); };
}
}  // namespace event
