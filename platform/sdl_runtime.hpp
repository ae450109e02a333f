// The form runtime on SDL2: the window, Picture1, Timer1, Image1 and the message loop.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "embedded_frames.hpp"
#include "event_translation.hpp"
#include "form_runtime.hpp"
#include "frame_decoding.hpp"
#include "timer_schedule.hpp"

union SDL_Event;
struct SDL_Surface;
class SdlDisplay;

// Creates the form's window and controls and runs the message loop on the calling
// thread, which must be the main thread. Ticks are scheduled against a monotonic
// deadline; showing a picture only marks the window for the next present, so drawing
// never holds up a tick's state change.
class SdlRuntime final : public FormRuntime {
public:
    using FrameSource = ::FrameSource;

    // Opens the window and draws it, then decodes the frames into Image1 on every core
    // while the message loop runs. Raises RuntimeError when there is no display.
    explicit SdlRuntime(const FrameSource& frames = embedded_frame);
    ~SdlRuntime() override;

    SdlRuntime(const SdlRuntime&) = delete;
    SdlRuntime& operator=(const SdlRuntime&) = delete;

    // Delivers events to the form until the program ends: the form ends it, or the window
    // is closed. The start-up handler runs once the window is active and every frame is a
    // picture. Raises RuntimeError for a frame that cannot be decoded (naming it), a
    // run-time error in a handler (naming the handler), and the loss of the window.
    void run(FormEvents& form);

    IPictureDisp image1_picture(std::int16_t index) override;
    void picture1_show(IPictureDisp picture) override;
    void timer1_set_interval(std::int32_t milliseconds) override;
    void yield() override;
    [[noreturn]] void end() override;

private:
    void pump();
    void dispatch(const SDL_Event& event);
    void deliver(FormCall& form_call);
    void take_frames();
    void activate_when_ready();
    void deliver_due_ticks();
    void present();
    void wait_for_event_or_tick();
    template <typename Handler>
    void call(const char* handler, Handler&& body);

    std::unique_ptr<SdlDisplay> display_;
    std::unique_ptr<FrameDecoding> decoding_;  // until every frame is a picture in image1_
    std::uint32_t frames_decoded_event_ = 0;
    std::array<IPictureDisp, k_frame_count> image1_;
    IPictureDisp picture1_;
    bool needs_present_ = true;
    SDL_Surface* drawn_on_ = nullptr;  // the window surface Picture1 was last drawn on
    IPictureDisp drawn_picture_;       // and the picture in its inner area, if any

    TimerSchedule timer1_{TimerSchedule::Clock::now()};
    InputState input_;

    FormEvents* form_ = nullptr;
    bool active_ = false;     // the window has become active
    bool activated_ = false;  // the start-up handler has been called
};
