// The form runtime on SDL2.
#include "sdl_runtime.hpp"

#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

#include <SDL.h>

#include "frame_decoding.hpp"
#include "jpeg_picture.hpp"
#include "picture_box_layout.hpp"
#include "runtime_error.hpp"
#include "window_icon.hpp"

static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "decoded pixels are laid out for a little-endian machine");

namespace {

constexpr const char* k_caption =
    "   Kalvendroth 2stroke/uniflow   4stroke lubrication   crank-cam intake-valve control   "
    "128mm stroke 79.5/120 mm bore 520mm height     Use: mouse , . /     ESC to Quit";

constexpr std::int32_t k_start_period_ms = 500;

// Ticks missed by up to this much, behind a present or a short pause of the machine, are
// delivered at once, so a short period keeps its rate. A tick later than this has met a
// stall: the timer starts afresh from now instead of delivering a long burst.
constexpr double k_tick_catch_up_ms = 100.0;

struct Colour {
    Uint8 r, g, b;
};
constexpr Colour k_background{240, 240, 240};  // Picture1 before its first frame
constexpr Colour k_border_shadow{160, 160, 160};
constexpr Colour k_border_dark{105, 105, 105};
constexpr Colour k_border_light{227, 227, 227};

// A run-time error, named with the handler it left; named once, however deep the yields
// that led to it.
struct HandlerError : RuntimeError {
    using RuntimeError::RuntimeError;
};

[[noreturn]] void fail(const std::string& what) {
    throw RuntimeError(what + ": " + SDL_GetError());
}

// Mouse buttons and shift keys as the mouse-movement handler's arguments count them.
std::int16_t button_state(Uint32 buttons) {
    return static_cast<std::int16_t>(((buttons & SDL_BUTTON_LMASK) ? 1 : 0) | ((buttons & SDL_BUTTON_RMASK) ? 2 : 0) |
                                     ((buttons & SDL_BUTTON_MMASK) ? 4 : 0));
}

std::int16_t shift_state(SDL_Keymod mods) {
    return static_cast<std::int16_t>(((mods & KMOD_SHIFT) ? 1 : 0) | ((mods & KMOD_CTRL) ? 2 : 0) | ((mods & KMOD_ALT) ? 4 : 0));
}

}  // namespace

// The window and renderer, kept alive by the runtime and by every picture made on them.
struct SdlDisplay {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;

    SdlDisplay() {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            throw RuntimeError("cannot open the window: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("cannot open the window");
        try {
            open();
        } catch (...) {
            close();
            throw;
        }
    }

    ~SdlDisplay() { close(); }

private:
    void open() {
        // With no display answering, SDL settles for a driver that shows nothing, and the
        // program would run unseen.
        std::string_view driver = SDL_GetCurrentVideoDriver();
        if (driver == "offscreen" || driver == "dummy") throw RuntimeError("cannot open the window: no display answers");
        // Hidden until the pictures are ready, so the form is whole when it first shows.
        window = SDL_CreateWindow(k_caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, k_client_width,
                                  k_client_height, SDL_WINDOW_HIDDEN);
        if (!window) fail("cannot create the window");
        if (SDL_Surface* icon = make_window_icon()) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
        }
        // No vsync: a present that waits for the display would hold up the ticks.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) fail("cannot create a renderer");
    }

    void close() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

// A frame picture: its decoded pixels until it is first shown, then a texture that holds
// the only copy of them. Uploading on first show keeps 24 texture copies, which the GL
// driver makes one at a time on the main thread, off the way to the window's opening.
class FramePicture final : public Picture {
public:
    FramePicture(std::shared_ptr<SdlDisplay> display, DecodedImage image)
        : display_(std::move(display)), image_(std::move(image)) {}
    ~FramePicture() override {
        if (texture_) SDL_DestroyTexture(texture_);
    }

    // The picture as a texture of the display's renderer, made on first use; main thread only.
    SDL_Texture* texture() const {
        if (texture_) return texture_;
        texture_ = SDL_CreateTexture(display_->renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STATIC,
                                     image_.width, image_.height);
        if (!texture_) fail("cannot create a texture");
        if (SDL_UpdateTexture(texture_, nullptr, image_.pixels.get(), image_.pitch()) != 0) {
            SDL_DestroyTexture(texture_);
            texture_ = nullptr;
            fail("cannot fill a texture");
        }
        image_.pixels.reset();
        return texture_;
    }

private:
    std::shared_ptr<SdlDisplay> display_;
    mutable DecodedImage image_;
    mutable SDL_Texture* texture_ = nullptr;
};

}  // namespace

SdlRuntime::SdlRuntime(const FrameSource& frames) {
    // Decode on every core while the main thread opens the window.
    FrameDecoding decoding(frames);
    display_ = std::make_shared<SdlDisplay>();
    auto decoded = decoding.take();
    for (std::size_t i = 0; i < image1_.size(); ++i)
        image1_[i] = std::make_shared<FramePicture>(display_, std::move(decoded[i]));

    SDL_ShowWindow(display_->window);
    // With no window manager nobody else gives the window the keyboard; Picture1 holds
    // it from the moment the window opens.
    SDL_SetWindowInputFocus(display_->window);
    SDL_StartTextInput();

    counts_per_second_ = SDL_GetPerformanceFrequency();
    timer1_set_interval(k_start_period_ms);
}

SdlRuntime::~SdlRuntime() = default;

int SdlRuntime::run(FormEvents& form) {
    form_ = &form;
    try {
        for (;;) {
            pump();
            wait_for_event_or_tick();
        }
    } catch (const ProgramEnd&) {
        return 0;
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
    period_ms_ = milliseconds;
    if (period_ms_ > 0)
        next_tick_ = SDL_GetPerformanceCounter() + static_cast<std::uint64_t>(period_ms_) * counts_per_second_ / 1000;
}

void SdlRuntime::yield() {
    pump();
}

void SdlRuntime::end() {
    throw ProgramEnd{};
}

void SdlRuntime::pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) dispatch(event);
    deliver_due_ticks();
    present_if_changed();
}

template <typename Handler>
void SdlRuntime::call(const char* handler, Handler&& body) {
    try {
        body();
    } catch (const HandlerError&) {
        throw;
    } catch (const RuntimeError& e) {
        throw HandlerError(std::string("run-time error in the ") + handler + " handler: " + e.what());
    }
}

void SdlRuntime::dispatch(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        end();
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !activated_) {
            activated_ = true;
            call("start-up", [&] { form_->on_activate(); });
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            needs_present_ = true;
        }
        break;
    case SDL_KEYDOWN:
        // Esc types no text, so it reaches the key handler from its key-down event.
        if (event.key.keysym.sym == SDLK_ESCAPE) {
            std::int16_t code = 27;
            call("key", [&] { form_->on_key_press(code); });
        }
        break;
    case SDL_TEXTINPUT:
        // Text input is layout-aware: shifted and keypad characters arrive as typed.
        for (std::int16_t code : character_codes(event.text.text)) call("key", [&] { form_->on_key_press(code); });
        break;
    case SDL_MOUSEMOTION: {
        ScalePoint point = picture_scale_point(event.motion.x, event.motion.y);
        call("mouse-movement", [&] {
            form_->on_mouse_move(button_state(event.motion.state), shift_state(SDL_GetModState()), point.x, point.y);
        });
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        // X11 reports the first press of a double click as a click of its own, then the
        // second press with clicks = 2.
        if (event.button.button == SDL_BUTTON_LEFT) {
            if (event.button.clicks >= 2)
                call("double-click", [&] { form_->on_double_click(); });
            else
                call("click", [&] { form_->on_click(); });
        }
        break;
    default:
        break;
    }
}

void SdlRuntime::deliver_due_ticks() {
    while (period_ms_ > 0) {
        std::uint64_t now = SDL_GetPerformanceCounter();
        if (now < next_tick_) return;
        auto period = static_cast<std::uint64_t>(period_ms_) * counts_per_second_ / 1000;
        auto catch_up = static_cast<std::uint64_t>(k_tick_catch_up_ms * static_cast<double>(counts_per_second_) / 1000.0);
        next_tick_ += period;
        if (next_tick_ + catch_up < now) next_tick_ = now + period;
        call("tick", [&] { form_->on_tick(); });
    }
}

void SdlRuntime::present_if_changed() {
    if (!needs_present_) return;
    needs_present_ = false;
    SDL_Renderer* renderer = display_->renderer;

    auto colour = [renderer](Colour c) { SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255); };
    colour(k_background);
    SDL_RenderClear(renderer);
    // Picture1's sunken border; its outer right column and bottom row lie just outside the window.
    constexpr int right = k_client_width - 1, bottom = k_client_height - 1;
    colour(k_border_shadow);
    SDL_RenderDrawLine(renderer, 0, 0, right, 0);
    SDL_RenderDrawLine(renderer, 0, 0, 0, bottom);
    colour(k_border_dark);
    SDL_RenderDrawLine(renderer, 1, 1, right - 1, 1);
    SDL_RenderDrawLine(renderer, 1, 1, 1, bottom - 1);
    colour(k_border_light);
    SDL_RenderDrawLine(renderer, right, 1, right, bottom);
    SDL_RenderDrawLine(renderer, 1, bottom, right, bottom);

    if (picture1_) {
        // Unscaled at the inner area's top-left, clipped to it.
        SDL_Rect inner{k_picture_border, k_picture_border, k_inner_width, k_inner_height};
        SDL_Rect source{0, 0, k_inner_width, k_inner_height};
        SDL_RenderCopy(renderer, static_cast<const FramePicture&>(*picture1_).texture(), &source, &inner);
    }
    SDL_RenderPresent(renderer);
    ++presents_;
    if (after_present_) after_present_();
}

void SdlRuntime::wait_for_event_or_tick() {
    SDL_Event event;
    if (period_ms_ <= 0) {
        if (SDL_WaitEvent(&event)) dispatch(event);
        return;
    }
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (now >= next_tick_) return;
    double ms = static_cast<double>(next_tick_ - now) * 1000.0 / static_cast<double>(counts_per_second_);
    // SDL waits for events in whole milliseconds; the last stretch before a tick is slept precisely.
    if (ms >= 2.0) {
        if (SDL_WaitEventTimeout(&event, static_cast<int>(ms) - 1)) dispatch(event);
    } else {
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
    }
}
