#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>

#include "engine/backend/sdl/DirectorInputSink.h"
#include "engine/backend/sdl/InputTranslator.h"
#include "engine/backend/sdl/SdlAudioBackend.h"
#include "engine/backend/sdl/SdlCanvas.h"
#include "engine/backend/sdl/Window.h"

union SDL_Event;

namespace engine {

// The desktop game: the window, the frame loop that ticks the director with the measured
// frame time and draws its scene, input, sound through SDL_mixer and the real text measure.
//
//   auto desktop = DesktopBackend::create(options);   // after setDesignResolutionSize
//   desktop->setLifecycleHandlers(background, foreground);
//   Director::getInstance()->runWithScene(...);
//   return desktop->run();                             // until the window is closed
class DesktopBackend {
  public:
    struct Options {
        Window::Options window;
        // Off: the recording backend stays and the game is silent.
        bool audio = true;
        // The file where the font files found are kept from one run to the next; empty,
        // they are looked up in every run.
        std::string fontMemo;
    };
    struct Stats {
        unsigned long ticks = 0;        // director ticks
        unsigned long framesDrawn = 0;  // frames put on screen (a frame that changes
                                        // nothing is not)
        unsigned long idleSleeps = 0;   // times the loop slept until a callback or event
        double firstFrameSeconds = -1;  // from create() to the first frame on screen
    };

    // Opens the window, installs the text measure and gives the director its frame size.
    // The loop opens the sound device after its first frame and installs the mixer once it
    // is open (without a device the game stays silent). Null without a window (logged).
    static std::unique_ptr<DesktopBackend> create(const Options& options);
    ~DesktopBackend();
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    // Called when the window is minimised or hidden, and when it comes back. The game
    // stops the director's animation and pauses its sound there; while the window is away
    // the loop neither ticks nor draws.
    void setLifecycleHandlers(std::function<void()> enterBackground,
                              std::function<void()> enterForeground);
    // Called after each frame is on screen, with the number of frames drawn so far.
    void setFrameHook(std::function<void(unsigned long frame)> hook);

    // The frame loop; returns the exit status when the window closes or quit() is called.
    int run();
    void quit() { running_ = false; }

    // Saves the next frame drawn (exactly what goes on screen) as PNG.
    void requestScreenshot(const std::string& pngFile);

    void setFullscreen(bool on);
    void toggleFullscreen();
    bool isFullscreen() const { return window_->isFullscreen(); }
    bool isInBackground() const { return background_; }

    Window& window() { return *window_; }
    const Stats& stats() const { return stats_; }

    // Opens the sound device if it is not yet, waits for it and installs the mixer if there
    // is one (tests; the loop opens it after its first frame and installs it unasked).
    void awaitAudio();

    // One turn of the loop's event handling, public for tests: true when the event asks
    // for a new frame (input, the window uncovered or resized).
    bool handleEvent(const SDL_Event& event);

  private:
    DesktopBackend() = default;
    bool open(const Options& options);
    void openAudio();
    void prepareText();
    void installAudioWhenOpen();
    void installAudio(std::unique_ptr<SdlAudioBackend> mixer);
    void wakeLoop() const;
    void updateGeometry();
    Viewport currentViewport() const;
    bool pollEvents();
    bool sleepUntilDue(double seconds);
    bool loopIsPaused() const;
    void tickAndDraw(double dt);
    void draw();
    void giveBackFreedImages();
    void giveBackFreedHeap();
    void pace(std::uint64_t frameStart);
    void enterBackground();
    void enterForeground();
    double secondsSince(std::uint64_t counter) const;

    std::unique_ptr<Window> window_;
    std::unique_ptr<SdlCanvas> canvas_;
    DirectorInputSink sink_;
    InputTranslator input_{sink_};
    std::function<void()> onBackground_;
    std::function<void()> onForeground_;
    std::function<void(unsigned long)> frameHook_;
    std::string screenshotFile_;
    std::uint32_t wakeEvent_ = static_cast<std::uint32_t>(-1);
    bool audioWanted_ = false;                             // and not yet opening
    std::future<std::unique_ptr<SdlAudioBackend>> audio_;  // the device while it opens
    std::future<void> textReady_;                          // see prepareText
    std::uint64_t createdAt_ = 0;
    bool running_ = false;
    bool background_ = false;
    Stats stats_;
    unsigned long framesAtTrim_ = 0;  // frames drawn when the heap was last given back
};

}  // namespace engine
