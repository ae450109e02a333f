// A form runtime for fuzzing: numbered pictures, a record of what was shown, and a hook
// that lets the fuzz input decide which events arrive inside each yield.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "form_runtime.hpp"
#include "runtime_error.hpp"

struct NumberedPicture final : Picture {
    explicit NumberedPicture(int number_) : number(number_) {}
    int number;
};

class FuzzRuntime final : public FormRuntime {
public:
    FuzzRuntime() {
        for (int i = 1; i <= 24; ++i) pictures_.push_back(std::make_shared<NumberedPicture>(i));
    }

    // Image1(index)'s picture number; 0 for an empty reference.
    static int number_of(const IPictureDisp& picture) {
        return picture ? static_cast<const NumberedPicture&>(*picture).number : 0;
    }

    IPictureDisp image1_picture(std::int16_t index) override {
        // As the real runtime does, so that a bad index surfaces as the error it would be.
        if (index < 1 || index > 24) throw RuntimeError("Control array element '" + std::to_string(index) + "' doesn't exist");
        return pictures_[static_cast<std::size_t>(index - 1)];
    }

    void picture1_show(IPictureDisp picture) override {
        ++shows;
        last_shown = number_of(picture);
    }

    void timer1_set_interval(std::int32_t milliseconds) override {
        ++periods;
        last_period = milliseconds;
    }

    void yield() override {
        if (on_yield) on_yield();
    }

    [[noreturn]] void end() override { throw ProgramEnd{}; }

    std::function<void()> on_yield;

    int shows = 0;
    int last_shown = 0;
    int periods = 0;
    std::int32_t last_period = 0;

private:
    std::vector<IPictureDisp> pictures_;
};
