// The form runtime on SDL2.
#include "sdl_runtime.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include <SDL.h>

#include "event_translation.hpp"
#include "frame_decoding.hpp"
#include "frame_picture.hpp"
#include "picture_box_drawing.hpp"
#include "picture_box_layout.hpp"
#include "runtime_error.hpp"
#include "sdl_display.hpp"

static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "decoded pixels are laid out for a little-endian machine");

namespace {

constexpr const char* k_caption =
    "   Kalvendroth 2stroke/uniflow   4stroke lubrication   crank-cam intake-valve control   "
    "128mm stroke 79.5/120 mm bore 520mm height     Use: mouse , . /     ESC to Quit";

// An error in its final words, reported as it stands however deep the yields it came
// through: a handler's error, named once with the handler it left, or the window's loss.
struct FinalError : RuntimeError {
    using RuntimeError::RuntimeError;
};

[[noreturn]] void fail(const std::string& what) { throw RuntimeError(what + ": " + SDL_GetError()); }

}  // namespace

SdlRuntime::SdlRuntime(const FrameSource& frames) {
    display_ = std::make_unique<SdlDisplay>(k_caption, k_client_width, k_client_height);
    SDL_ShowWindow(display_->window());
    // Drawn at once, with no picture yet, and only then the decoding starts: the decoding
    // threads' page faults and the cores they take would otherwise slow SDL's own start.
    present();
    frames_decoded_event_ = SDL_RegisterEvents(1);
    if (frames_decoded_event_ == static_cast<std::uint32_t>(-1)) fail("cannot register an event");
    decoding_ = std::make_unique<FrameDecoding>(frames, [type = frames_decoded_event_] {
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
    });
    SDL_StartTextInput();
    // Timer1 runs from the form's creation, complete now that its window shows.
    timer1_ = TimerSchedule(TimerSchedule::Clock::now());
}

SdlRuntime::~SdlRuntime() = default;

void SdlRuntime::run(FormEvents& form) {
    form_ = &form;
    try {
        for (;;) {
            pump();
            wait_for_event_or_tick();
        }
    } catch (const ProgramEnd&) {
    }
}

IPictureDisp SdlRuntime::image1_picture(std::int16_t index) {
    if (index < 1 || index > k_frame_count)
        throw RuntimeError("Control array element '" + std::to_string(index) + "' doesn't exist");
    return image1_[static_cast<std::size_t>(index - 1)];
}

void SdlRuntime::picture1_show(IPictureDisp picture) {
    if (picture == picture1_) return;
    picture1_ = std::move(picture);
    needs_present_ = true;
}

void SdlRuntime::timer1_set_interval(std::int32_t milliseconds) {
    timer1_.set_period(milliseconds, TimerSchedule::Clock::now());
}

void SdlRuntime::yield() { pump(); }

void SdlRuntime::end() { throw ProgramEnd{}; }

void SdlRuntime::pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) dispatch(event);
    if (display_->lost()) throw FinalError("the window was lost");
    deliver_due_ticks();
    if (needs_present_) present();
}

template <typename Handler>
void SdlRuntime::call(const char* handler, Handler&& body) {
    try {
        body();
    } catch (const FinalError&) {
        throw;
    } catch (const RuntimeError& e) {
        throw FinalError(std::string("run-time error in the ") + handler + " handler: " + e.what());
    }
}

void SdlRuntime::dispatch(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: end();
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
            // With no window manager nobody else gives the window the keyboard, and a
            // window that is unmapped loses it; Picture1 holds it whenever it is shown.
            SDL_SetWindowInputFocus(display_->window());
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            // Another client destroying the window unmaps it first.
            if (display_->lost(true)) throw FinalError("the window was lost");
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            active_ = true;
            activate_when_ready();
            break;
        case SDL_WINDOWEVENT_EXPOSED: needs_present_ = true; break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        std::vector<FormCall> calls;
        translate_event(event, SDL_GetModState(), input_, calls);
        for (FormCall& form_call : calls) deliver(form_call);
        break;
    }
    default:
        if (event.type == frames_decoded_event_) take_frames();
        break;
    }
}

void SdlRuntime::deliver(FormCall& form_call) {
    switch (form_call.kind) {
    case FormCall::Kind::key_press: call("key", [&] { form_->on_key_press(form_call.key_ascii); }); break;
    case FormCall::Kind::mouse_move:
        call("mouse-movement",
             [&] { form_->on_mouse_move(form_call.button, form_call.shift, form_call.x, form_call.y); });
        break;
    case FormCall::Kind::click: call("click", [&] { form_->on_click(); }); break;
    case FormCall::Kind::double_click: call("double-click", [&] { form_->on_double_click(); }); break;
    }
}

void SdlRuntime::take_frames() {
    try {
        auto pictures = decoding_->take();
        std::copy(pictures.begin(), pictures.end(), image1_.begin());
    } catch (const RuntimeError& e) {
        throw FinalError(e.what());
    }
    decoding_.reset();
    activate_when_ready();
}

void SdlRuntime::activate_when_ready() {
    if (activated_ || !active_ || decoding_) return;
    activated_ = true;
    call("start-up", [&] { form_->on_activate(); });
}

void SdlRuntime::deliver_due_ticks() {
    // The clock is read afresh for each tick, since a tick's handler may set a new period.
    // Each tick's picture reaches the screen, ticks made up after a pause included.
    while (timer1_.take_due_tick(TimerSchedule::Clock::now())) {
        call("tick", [&] { form_->on_tick(); });
        if (needs_present_) present();
    }
}

void SdlRuntime::present() {
    needs_present_ = false;
    SDL_Surface* window = display_->surface();
    // The surface keeps what was drawn on it; only a new one needs the whole of Picture1,
    // which shows no picture at first.
    if (window != drawn_on_) {
        draw_picture_box(window);
        drawn_on_ = window;
        drawn_picture_ = nullptr;
    }
    if (picture1_ != drawn_picture_) {
        draw_inner_area(window, static_cast<const FramePicture*>(picture1_.get()),
                        static_cast<const FramePicture*>(drawn_picture_.get()));
        drawn_picture_ = picture1_;
    }
    display_->present();
}

void SdlRuntime::wait_for_event_or_tick() {
    SDL_Event event;
    auto due = timer1_.next_due();
    if (!due) {
        if (SDL_WaitEvent(&event)) dispatch(event);
        return;
    }
    auto now = TimerSchedule::Clock::now();
    if (now >= *due) return;
    std::chrono::duration<double, std::milli> wait = *due - now;
    // SDL waits for events in whole milliseconds; the last stretch before a tick is slept precisely.
    if (wait.count() >= 2.0) {
        if (SDL_WaitEventTimeout(&event, static_cast<int>(wait.count()) - 1)) dispatch(event);
    } else {
        std::this_thread::sleep_for(wait);
    }
}
