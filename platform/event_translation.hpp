// SDL's keyboard and mouse events as calls on the form's input handlers.
#pragma once

#include <cstdint>
#include <vector>

#include <SDL_events.h>

// One call on the form's input handlers, with its arguments.
struct FormCall {
    enum class Kind { key_press, mouse_move, click, double_click };

    Kind kind;
    std::int16_t key_ascii = 0;  // key_press: the character code
    std::int16_t button = 0;     // mouse_move: 1 left | 2 right | 4 middle
    std::int16_t shift = 0;      // mouse_move: 1 shift | 2 ctrl | 4 alt
    float x = 0, y = 0;          // mouse_move: in Picture1's scale

    bool operator==(const FormCall&) const = default;
};

// What the translation remembers from one event to the next.
struct InputState {
    // A left press with clicks = 1 came over the client area, and its release has not.
    bool left_press_over_client = false;
};

// Appends to `calls` the form's calls for one SDL event, none for an event the form has
// no handler for; window events are the runtime's. `mods` is the keyboard's modifier
// state at the event, for mouse movement; key events carry their own.
void translate_event(const SDL_Event& event, SDL_Keymod mods, InputState& state, std::vector<FormCall>& calls);
