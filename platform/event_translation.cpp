// SDL's keyboard and mouse events as calls on the form's input handlers.
#include "event_translation.hpp"

#include "character_codes.hpp"
#include "picture_box_layout.hpp"

namespace {

// Mouse buttons and shift keys as the mouse-movement handler's arguments count them.
std::int16_t button_state(Uint32 buttons) {
    return static_cast<std::int16_t>(((buttons & SDL_BUTTON_LMASK) ? 1 : 0) | ((buttons & SDL_BUTTON_RMASK) ? 2 : 0) |
                                     ((buttons & SDL_BUTTON_MMASK) ? 4 : 0));
}

std::int16_t shift_state(SDL_Keymod mods) {
    return static_cast<std::int16_t>(((mods & KMOD_SHIFT) ? 1 : 0) | ((mods & KMOD_CTRL) ? 2 : 0) |
                                     ((mods & KMOD_ALT) ? 4 : 0));
}

bool over_client_area(Sint32 x, Sint32 y) { return x >= 0 && x < k_client_width && y >= 0 && y < k_client_height; }

// The character code of a key whose character text input never delivers, or 0.
// SDL drops control characters from text input, so Esc, Enter, Backspace, Tab and
// Ctrl+[ (the keyboard's other way to type Esc) are read from their key-downs.
std::int16_t control_character(const SDL_Keysym& key) {
    switch (key.sym) {
    case SDLK_ESCAPE: return 27;
    case SDLK_LEFTBRACKET: return (key.mod & KMOD_CTRL) ? 27 : 0;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    default: return 0;
    }
}

FormCall key_press(std::int16_t code) { return {.kind = FormCall::Kind::key_press, .key_ascii = code}; }

}  // namespace

void translate_event(const SDL_Event& event, SDL_Keymod mods, InputState& state, std::vector<FormCall>& calls) {
    switch (event.type) {
    case SDL_KEYDOWN:
        // A held key repeats its key-downs, and each one is a key press, as typing is.
        if (std::int16_t code = control_character(event.key.keysym)) calls.push_back(key_press(code));
        break;
    case SDL_TEXTINPUT:
        // Text input is layout-aware: shifted and keypad characters arrive as typed.
        for (std::int16_t code : character_codes(event.text.text)) calls.push_back(key_press(code));
        break;
    case SDL_MOUSEMOTION: {
        ScalePoint point = picture_scale_point(event.motion.x, event.motion.y);
        calls.push_back({.kind = FormCall::Kind::mouse_move,
                         .button = button_state(event.motion.state),
                         .shift = shift_state(mods),
                         .x = point.x,
                         .y = point.y});
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        // As on the desktop, the first press of a double click makes a click of its own
        // on its release, and the second press is the double click. SDL counts the presses
        // within the double-click time, so a third one is a double click again. A press
        // can land outside the client area while another button holds the mouse captured;
        // it is not on Picture1.
        state.left_press_over_client = false;
        if (!over_client_area(event.button.x, event.button.y)) break;
        if (event.button.clicks >= 2)
            calls.push_back({.kind = FormCall::Kind::double_click});
        else
            state.left_press_over_client = true;
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        // A click completes on its release, and only where it began: over the client area.
        if (state.left_press_over_client && over_client_area(event.button.x, event.button.y))
            calls.push_back({.kind = FormCall::Kind::click});
        state.left_press_over_client = false;
        break;
    default: break;
    }
}
