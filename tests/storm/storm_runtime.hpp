// A form runtime that keeps only the last picture and period, and hands its yields to the storm.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "fake_runtime.hpp"
#include "form_runtime.hpp"
#include "runtime_error.hpp"

namespace storm {

// FakeRuntime keeps every picture shown and numbers its yields globally; a storm of a
// million events wants neither, but a hook that decides at each yield what arrives.
class StormRuntime final : public FormRuntime {
public:
    StormRuntime() {
        for (int i = 1; i <= 24; ++i) pictures_.push_back(std::make_shared<FakePicture>(i));
    }

    IPictureDisp image1_picture(std::int16_t index) override {
        if (index < 1 || index > 24) throw RuntimeError("Control array element doesn't exist");
        ++pictures_copied;
        return pictures_[static_cast<std::size_t>(index - 1)];
    }

    void picture1_show(IPictureDisp picture) override {
        ++pictures_shown;
        last_shown = FakeRuntime::number_of(picture);
    }

    void timer1_set_interval(std::int32_t milliseconds) override {
        ++periods_set;
        last_period = milliseconds;
    }

    void yield() override {
        if (on_yield) on_yield();
    }

    [[noreturn]] void end() override { throw ProgramEnd{}; }

    std::function<void()> on_yield;

    long pictures_copied = 0;
    long pictures_shown = 0;
    int last_shown = -1;
    long periods_set = 0;
    std::int32_t last_period = 0;

private:
    std::vector<IPictureDisp> pictures_;
};

}  // namespace storm
