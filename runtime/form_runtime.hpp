// The services the form's handlers call, and the events the runtime delivers to them.
#pragma once

#include <cstdint>

#include "picture.hpp"

// The form runtime as the handlers see it. Every method is called on the one UI thread
// from inside a handler. Failures raise RuntimeError, the end raises ProgramEnd.
class FormRuntime {
public:
    virtual ~FormRuntime() = default;

    // The picture held by the image control Image1(index); raises "Control array element
    // 'n' doesn't exist" for an index outside 1..24.
    virtual IPictureDisp image1_picture(std::int16_t index) = 0;

    // Shows the picture in Picture1, sharing it; an empty reference shows no picture.
    // Never blocks: the picture reaches the screen when the message loop next presents.
    virtual void picture1_show(IPictureDisp picture) = 0;

    // Sets Timer1's period in milliseconds and starts it anew: the next tick comes one
    // period from now. A period of 0 or less holds the ticks until a positive one comes.
    virtual void timer1_set_interval(std::int32_t milliseconds) = 0;

    // Runs the events waiting now, whose handlers may re-enter the form, then returns.
    virtual void yield() = 0;

    // Ends the program at once by throwing ProgramEnd; nothing after the call runs.
    [[noreturn]] virtual void end() = 0;
};

// The form's handlers, as the runtime calls them: one at a time, each to completion,
// except that a handler that yields lets the waiting events run inside it.
class FormEvents {
public:
    virtual ~FormEvents() = default;

    // The window first became active.
    virtual void on_activate() = 0;
    // Timer1 ticked.
    virtual void on_tick() = 0;
    // A character was typed on Picture1 (Esc as 27); the code is passed by reference.
    virtual void on_key_press(std::int16_t& key_ascii) = 0;
    // The mouse moved over Picture1; X and Y are in Picture1's scale.
    virtual void on_mouse_move(std::int16_t button, std::int16_t shift, float& x, float& y) = 0;
    // Picture1 was clicked, or double-clicked.
    virtual void on_click() = 0;
    virtual void on_double_click() = 0;
};
