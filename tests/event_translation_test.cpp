// SDL's input events as the form's calls: sequences of events in, calls out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>

#include "event_translation.hpp"

// gtest finds this by argument-dependent lookup, so it lives where FormCall does.
void PrintTo(const FormCall& call, std::ostream* out) {
    // Prints only the fields each kind uses, so a mismatched call list reads clearly in failure
    // output.
    switch (call.kind) {
    case FormCall::Kind::key_press: *out << "key_press(" << call.key_ascii << ")"; break;
    case FormCall::Kind::mouse_move:
        *out << "mouse_move(" << call.button << ", " << call.shift << ", " << call.x << ", " << call.y << ")";
        break;
    case FormCall::Kind::click: *out << "click"; break;
    case FormCall::Kind::double_click: *out << "double_click"; break;
    }
}

namespace {

// One event as the runtime takes it from SDL, with the modifier state at that moment.
struct Input {
    // SDL_Event is a union. The helpers below zero it and fill only the member that belongs to its
    // type.
    SDL_Event event;
    // Kept apart from the event because translate_event takes the modifier state as its own
    // argument.
    SDL_Keymod mods = KMOD_NONE;
};

// KMOD flags combine into an int with |, so they are cast back to the enum.
SDL_Keymod keymod(int flags) { return static_cast<SDL_Keymod>(flags); }

Input button_event(Uint32 type, int x, int y, Uint8 clicks, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    // SDL counts presses in quick succession here: 1 for a single press, 2 for a double click's
    // second press.
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return {event};
}

Input press(int x, int y, Uint8 clicks = 1, Uint8 button = SDL_BUTTON_LEFT) {
    return button_event(SDL_MOUSEBUTTONDOWN, x, y, clicks, button);
}

Input release(int x, int y, Uint8 clicks = 1, Uint8 button = SDL_BUTTON_LEFT) {
    return button_event(SDL_MOUSEBUTTONUP, x, y, clicks, button);
}

Input key_event(Uint32 type, SDL_Keycode sym, int mod, Uint8 repeat) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    // Nonzero marks an auto-repeated key-down, as a held key produces.
    event.key.repeat = repeat;
    event.key.keysym.sym = sym;
    // The same flags go into keysym and into Input's mods, so both views of the modifiers agree.
    event.key.keysym.mod = static_cast<Uint16>(mod);
    return {event, keymod(mod)};
}

Input key_down(SDL_Keycode sym, int mod = KMOD_NONE) { return key_event(SDL_KEYDOWN, sym, mod, 0); }

Input key_repeat(SDL_Keycode sym, int mod = KMOD_NONE) { return key_event(SDL_KEYDOWN, sym, mod, 1); }

Input key_up(SDL_Keycode sym, int mod = KMOD_NONE) { return key_event(SDL_KEYUP, sym, mod, 0); }

Input text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Cut at one byte short of the fixed array, so the zeroed last byte always ends the text.
    // Thirty-one characters, as in the longest-text row, fill it exactly.
    std::size_t length = std::min(std::strlen(utf8), sizeof event.text.text - 1);
    std::memcpy(event.text.text, utf8, length);  // the rest stays zero, ending the text
    return {event};
}

Input motion(int x, int y, Uint32 buttons = 0, int mods = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    // A mask such as SDL_BUTTON_LMASK, from which the translation derives the form's button value.
    event.motion.state = buttons;
    event.motion.x = x;
    event.motion.y = y;
    return {event, keymod(mods)};
}

Input other(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return {event};
}

// key_ascii is 16-bit and signed, so the rows expect codes above 0x7FFF to wrap negative.
FormCall key(int code) { return {.kind = FormCall::Kind::key_press, .key_ascii = static_cast<std::int16_t>(code)}; }

FormCall move(int button, int shift, float x, float y) {
    return {.kind = FormCall::Kind::mouse_move,
            .button = static_cast<std::int16_t>(button),
            .shift = static_cast<std::int16_t>(shift),
            .x = x,
            .y = y};
}

// Click calls carry no fields beyond their kind.
const FormCall click{.kind = FormCall::Kind::click};
const FormCall double_click{.kind = FormCall::Kind::double_click};

struct SequenceRow {
    const char* name;
    std::vector<Input> inputs;
    std::vector<FormCall> calls;
};

// Translates the inputs in order, from a fresh state, as the runtime would.
std::vector<FormCall> translate(const std::vector<Input>& inputs) {
    // A fresh InputState per sequence, so no row inherits a pending press from another.
    InputState state;
    std::vector<FormCall> calls;
    for (const Input& input : inputs) translate_event(input.event, input.mods, state, calls);
    return calls;
}

void expect_rows(std::initializer_list<SequenceRow> rows) {
    for (const auto& row : rows) {
        // The row name appears in any failure, because one test checks many rows.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(translate(row.inputs), row.calls);
    }
}

TEST(EventTranslation, ClicksCompleteOnTheirRelease) {
    expect_rows({
        {"press and release", {press(500, 300), release(500, 300)}, {click}},
        {"a press alone", {press(500, 300)}, {}},
        {"at the client area's top-left pixel", {press(0, 0), release(0, 0)}, {click}},
        {"at the client area's bottom-right pixel", {press(999, 599), release(999, 599)}, {click}},
        {"on Picture1's border", {press(1, 598), release(1, 598)}, {click}},
        {"dragged within the client area", {press(10, 10), release(990, 590)}, {click}},
        {"mouse movement between press and release",
         {press(2, 2), motion(3, 3, SDL_BUTTON_LMASK), release(3, 3)},
         {move(1, 0, 0.015f, 0.025f), click}},
        {"two clicks apart", {press(5, 5), release(5, 5), press(9, 9), release(9, 9)}, {click, click}},
    });
}

TEST(EventTranslation, ReleaseOutsideTheClientAreaIsNoClick) {
    // A release at x below 0 or from 1000, or y below 0 or from 600, gives nothing. It also drops
    // the pending press, so the next click is whole.
    expect_rows({
        {"left of it", {press(500, 300), release(-1, 300)}, {}},
        {"right of it", {press(500, 300), release(1000, 300)}, {}},
        {"above it", {press(500, 300), release(500, -1)}, {}},
        {"below it", {press(500, 300), release(500, 600)}, {}},
        {"far off", {press(500, 300), release(-40000, 90000)}, {}},
        {"the next click is whole again",
         {press(500, 300), release(1200, 300), press(500, 300), release(500, 300)},
         {click}},
    });
}

// On the desktop the first press of a double click makes a click of its own, and the
// double click comes at the second press; SDL counts the presses in `clicks`.
TEST(EventTranslation, DoubleClickComesAtItsSecondPressAfterTheFirstClick) {
    // A press with clicks 2 gives double_click at once, and its release adds no click. Clicks 3
    // counts as a double click too.
    expect_rows({
        {"a double click",
         {press(500, 300), release(500, 300), press(500, 300, 2), release(500, 300, 2)},
         {click, double_click}},
        {"delivered at the press, before its release",
         {press(500, 300), release(500, 300), press(500, 300, 2)},
         {click, double_click}},
        {"its release is no click", {press(500, 300, 2), release(500, 300, 2)}, {double_click}},
        {"a second press with no first before it", {press(500, 300, 2)}, {double_click}},
        {"a triple click",
         {press(5, 5), release(5, 5), press(5, 5, 2), release(5, 5, 2), press(5, 5, 3), release(5, 5, 3)},
         {click, double_click, double_click}},
        {"a second press outside the client area", {press(5, 5), release(5, 5), press(-1, 5, 2)}, {click}},
    });
}

TEST(EventTranslation, OddButtonSequencesCallNothingAmiss) {
    // A second release finds no pending press. A press outside is never pending, and it also
    // cancels an inside press before it.
    expect_rows({
        {"a release with no press", {release(500, 300)}, {}},
        {"a second release", {press(500, 300), release(500, 300), release(500, 300)}, {click}},
        {"a press outside released inside", {press(-3, 300), release(500, 300)}, {}},
        {"a press inside, another outside, released inside", {press(500, 300), press(-3, 300), release(500, 300)}, {}},
        {"a double click's press before the first press's release",
         {press(500, 300), press(500, 300, 2), release(500, 300, 2)},
         {double_click}},
        {"a single press after a double click's press",
         {press(5, 5, 2), press(5, 5), release(5, 5)},
         {double_click, click}},
    });
}

TEST(EventTranslation, OtherButtonsChangeNothing) {
    // Only the left button counts. Other buttons neither call anything nor disturb a pending left
    // click.
    for (int other_button : {SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT, SDL_BUTTON_X1, SDL_BUTTON_X2}) {
        SCOPED_TRACE(other_button);
        auto button = static_cast<Uint8>(other_button);
        expect_rows({
            {"a click and a double click",
             {press(5, 5, 1, button), release(5, 5, 1, button), press(5, 5, 2, button), release(5, 5, 2, button)},
             {}},
            {"pressed and released during a left click",
             {press(5, 5), press(5, 5, 1, button), release(5, 5, 1, button), release(5, 5)},
             {click}},
            {"released outside during a left click",
             {press(5, 5), press(5, 5, 1, button), release(-5, 5, 1, button), release(5, 5)},
             {click}},
            {"released inside after a left press dragged out",
             {press(5, 5), press(5, 5, 1, button), release(-5, 5), release(5, 5, 1, button)},
             {}},
        });
    }
}

TEST(EventTranslation, KeysWithoutTextGiveTheirCodesFromTheirKeyDowns) {
    // Keys that type no text are delivered from their key-downs, repeats included: Esc 27, both
    // Enters 13, Backspace 8, Tab 9. Modifiers other than Ctrl with [ change nothing.
    expect_rows({
        {"Esc", {key_down(SDLK_ESCAPE), key_up(SDLK_ESCAPE)}, {key(27)}},
        {"Esc held down",
         {key_down(SDLK_ESCAPE), key_repeat(SDLK_ESCAPE), key_repeat(SDLK_ESCAPE)},
         {key(27), key(27), key(27)}},
        {"Esc with Shift", {key_down(SDLK_ESCAPE, KMOD_LSHIFT)}, {key(27)}},
        {"left Ctrl+[", {key_down(SDLK_LCTRL, KMOD_LCTRL), key_down(SDLK_LEFTBRACKET, KMOD_LCTRL)}, {key(27)}},
        {"right Ctrl+[", {key_down(SDLK_LEFTBRACKET, KMOD_RCTRL)}, {key(27)}},
        {"Ctrl+[ held down",
         {key_down(SDLK_LEFTBRACKET, KMOD_LCTRL), key_repeat(SDLK_LEFTBRACKET, KMOD_LCTRL)},
         {key(27), key(27)}},
        {"Enter", {key_down(SDLK_RETURN), key_up(SDLK_RETURN)}, {key(13)}},
        {"keypad Enter", {key_down(SDLK_KP_ENTER)}, {key(13)}},
        {"Backspace", {key_down(SDLK_BACKSPACE)}, {key(8)}},
        {"Backspace held down", {key_down(SDLK_BACKSPACE), key_repeat(SDLK_BACKSPACE)}, {key(8), key(8)}},
        {"Tab", {key_down(SDLK_TAB)}, {key(9)}},
    });
}

// Printable characters come from text input only, so their key-downs give nothing and
// no character is delivered twice.
TEST(EventTranslation, TypedTextGivesOneCodePerCharacter) {
    // Each character gives one call from its text event, and its key-down adds none. Ctrl+a sends
    // no text and is no listed key, so it gives nothing.
    expect_rows({
        {"[ typed", {key_down(SDLK_LEFTBRACKET), text("["), key_up(SDLK_LEFTBRACKET)}, {key(91)}},
        {"a command key", {key_down(SDLK_COMMA), text(",")}, {key(44)}},
        {"a shifted character",
         {key_down(SDLK_LSHIFT, KMOD_LSHIFT), key_down(SDLK_EQUALS, KMOD_LSHIFT), text("+")},
         {key(43)}},
        {"a keypad character", {key_down(SDLK_KP_PERIOD), text(".")}, {key(46)}},
        {"a held key's repeats",
         {key_down(SDLK_PERIOD), text("."), key_repeat(SDLK_PERIOD), text(".")},
         {key(46), key(46)}},
        {"several characters in one event", {text("+-*/")}, {key(43), key(45), key(42), key(47)}},
        {"a character beyond 16 bits is dropped", {text("a\U0001F600b")}, {key(97), key(98)}},
        {"a character above 0x7FFF", {text("\uFF0E")}, {key(0xFF0E - 0x10000)}},
        {"the longest text SDL sends",
         {text("0123456789012345678901234567890")},
         {key(48), key(49), key(50), key(51), key(52), key(53), key(54), key(55), key(56), key(57), key(48),
          key(49), key(50), key(51), key(52), key(53), key(54), key(55), key(56), key(57), key(48), key(49),
          key(50), key(51), key(52), key(53), key(54), key(55), key(56), key(57), key(48)}},
        {"Ctrl with a letter", {key_down(SDLK_a, KMOD_LCTRL)}, {}},
        {"a key-up", {key_up(SDLK_ESCAPE), key_up(SDLK_RETURN)}, {}},
    });
}

TEST(EventTranslation, MousePositionsAreInPicture1sScale) {
    // x = 0.015 × (px − 2) and y = 0.025 × (py − 2). For example, (998,598) gives 14.94 and 14.9,
    // and (−10,700) gives −0.18 and 17.45. Positions outside the window are not clipped.
    expect_rows({
        {"the inner area's top-left pixel", {motion(2, 2)}, {move(0, 0, 0.0f, 0.0f)}},
        {"the inner area's bottom-right pixel", {motion(998, 598)}, {move(0, 0, 14.94f, 14.9f)}},
        {"the client area's top-left pixel, on the border", {motion(0, 0)}, {move(0, 0, -0.03f, -0.05f)}},
        {"dragged out of the window", {motion(-10, 700, SDL_BUTTON_LMASK)}, {move(1, 0, -0.18f, 17.45f)}},
    });
}

// The buttons held and modifiers active during a motion, with the button and shift values the form
// should receive.
struct StateRow {
    const char* name;
    Uint32 buttons;
    int mods;
    int button;
    int shift;
};

// Buttons add up as left 1, right 2, middle 4, and modifiers as Shift 1, Ctrl 2, Alt 4. Left and
// right sides count alike; X1, X2 and lock keys are ignored.
TEST(EventTranslation, MouseMovementCountsButtonsAndShiftKeys) {
    const StateRow rows[] = {
        {"nothing held", 0, KMOD_NONE, 0, 0},
        {"left", SDL_BUTTON_LMASK, KMOD_NONE, 1, 0},
        {"right", SDL_BUTTON_RMASK, KMOD_NONE, 2, 0},
        {"middle", SDL_BUTTON_MMASK, KMOD_NONE, 4, 0},
        {"all three", SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | SDL_BUTTON_MMASK, KMOD_NONE, 7, 0},
        {"the extra buttons", SDL_BUTTON_X1MASK | SDL_BUTTON_X2MASK, KMOD_NONE, 0, 0},
        {"left shift", 0, KMOD_LSHIFT, 0, 1},
        {"right shift", 0, KMOD_RSHIFT, 0, 1},
        {"left ctrl", 0, KMOD_LCTRL, 0, 2},
        {"right ctrl", 0, KMOD_RCTRL, 0, 2},
        {"left alt", 0, KMOD_LALT, 0, 4},
        {"right alt", 0, KMOD_RALT, 0, 4},
        {"shift, ctrl and alt", 0, KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT, 0, 7},
        {"locks and the Windows key", 0, KMOD_CAPS | KMOD_NUM | KMOD_GUI | KMOD_MODE, 0, 0},
        {"right button with ctrl", SDL_BUTTON_RMASK, KMOD_LCTRL, 2, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // (500,300) gives 0.015 × 498 = 7.47 and 0.025 × 298 = 7.45 in every row, so only button
        // and shift vary.
        EXPECT_EQ(translate({motion(500, 300, row.buttons, row.mods)}),
                  std::vector<FormCall>{move(row.button, row.shift, 7.47f, 7.45f)});
    }
}

TEST(EventTranslation, EventsWithoutAFormHandlerCallNothing) {
    // Quit, window, wheel, editing and keymap events must produce no form call.
    for (Uint32 type : {SDL_QUIT, SDL_WINDOWEVENT, SDL_MOUSEWHEEL, SDL_TEXTEDITING, SDL_KEYMAPCHANGED}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(translate({other(type)}), std::vector<FormCall>{});
    }
}

// translate_event appends and never clears: the earlier key(44) stays first, followed by "." (46)
// and "/" (47).
TEST(EventTranslation, AppendsToTheCallsAlreadyThere) {
    InputState state;
    std::vector<FormCall> calls{key(44)};
    translate_event(text("./").event, KMOD_NONE, state, calls);
    EXPECT_EQ(calls, (std::vector<FormCall>{key(44), key(46), key(47)}));
}

}  // namespace
