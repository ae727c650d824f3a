#include "engine/backend/sdl/DesktopBackend.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <future>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/FramePacing.h"
#include "engine/backend/sdl/SdlAudioBackend.h"
#include "engine/backend/sdl/SdlTextMeasure.h"
#include "engine/core/Director.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Texture.h"
#include "engine/core/TextureCache.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// Behind the scene: the letterbox bars where the table's background does not reach.
constexpr Color3B kFelt{10, 58, 32};

// A sleep longer than this is cut into pieces, so a lost wake-up costs at most this long.
// None should be lost: input, a reply posted from another thread (the wake hook) and a
// signal all end SDL's wait. Each piece costs a wake-up of the whole loop, so a screen
// with nothing due (the menu) wakes once in ten seconds, not once a second.
constexpr int kLongestSleepMs = 10000;

}  // namespace

std::unique_ptr<DesktopBackend> DesktopBackend::create(const Options& options) {
    std::unique_ptr<DesktopBackend> backend(new DesktopBackend());
    if (!backend->open(options)) return nullptr;
    return backend;
}

bool DesktopBackend::open(const Options& options) {
    createdAt_ = SDL_GetPerformanceCounter();
#if defined(__GLIBC__)
    // Decoded images are large and short-lived here (their pixels go once the renderer
    // has them), and they are decoded on worker threads. A fixed threshold maps each one
    // of a megabyte or more on its own, so its memory returns when it is freed; glibc's
    // moving threshold would keep them in per-thread heaps that are never trimmed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    // A held button must end in the window: leaving it cancels the touch.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
#ifdef __ANDROID__
    // On a phone the back key is the game's (its dialogs close on it) rather than Android's
    // "leave the app", and the table stands upright.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
#endif
    // SDL takes its notes on the processor the first time anyone asks, with no lock; two
    // threads asking at once (the art decoders) can leave it sure there is no SSE2 (seen
    // about one start in eight). It then has no sample converters on x86-64, every sound
    // effect is "Unrecognized audio format" and stays silent, and its blitters take the
    // slow path. So it is asked here, before this process has a second thread.
    SDL_SIMDGetAlignment();
    window_ = Window::create(options.window);
    if (!window_) return false;
    // The fonts are found and opened by the first text, or once the first frame is on
    // screen (prepareText), never beside the window's opening: a second thread alive while
    // SDL opens the window made the opening 5 to 7 ms slower here, even one that did nothing.
    FontLibrary::rememberFontFilesIn(options.fontMemo);
    SdlTextMeasure::install();
    canvas_ = std::make_unique<SdlCanvas>(window_->renderer(), SdlCanvas::Mode::Retained);
    // Screens are built while their art decodes on other threads; a frame that draws an
    // image waits for it. The decoders set out once the first frame is on screen: decoding
    // beside it made it late.
    Director::getInstance()->getTextureCache()->setDecodeInBackground(true);
    Texture::holdDecodes();
    wakeEvent_ = SDL_RegisterEvents(1);
    if (wakeEvent_ != static_cast<std::uint32_t>(-1)) {
        // Work posted from another thread (an HTTP reply) wakes a sleeping loop.
        MainThread::setWakeHook([this] { wakeLoop(); });
    }
    audioWanted_ = options.audio;
    updateGeometry();
    return true;
}

void DesktopBackend::wakeLoop() const {
    if (wakeEvent_ == static_cast<std::uint32_t>(-1)) return;
    SDL_Event wake{};
    wake.type = wakeEvent_;
    SDL_PushEvent(&wake);
}

// Opening the sound device takes from a few milliseconds (SDL_mixer and its libraries to
// load) to a tenth of a second (a sound server to find, or none to give up on), which the
// first frame need not wait for: it is opened on a thread of its own once that frame is on
// screen, and the loop installs it when it is there.
void DesktopBackend::openAudio() {
    if (!audioWanted_) return;
    audioWanted_ = false;
    audio_ = std::async(std::launch::async, [this] {
        std::unique_ptr<SdlAudioBackend> mixer = SdlAudioBackend::open();
        wakeLoop();
        return mixer;
    });
}

// SDL_ttf and the font files, for the first screen with text (the splash screen has none),
// are made ready on a thread of their own once the first frame is on screen.
void DesktopBackend::prepareText() {
    if (textReady_.valid()) return;
    textReady_ = std::async(std::launch::async, &FontLibrary::prepare);
}

void DesktopBackend::awaitAudio() {
    openAudio();
    if (audio_.valid()) installAudio(audio_.get());
}

void DesktopBackend::installAudioWhenOpen() {
    if (audio_.valid() && audio_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        installAudio(audio_.get());
    }
}

// Until now the recording backend heard what the game asked for; the mixer carries on with
// its music, paused if it was, and its effects paused if they were. (An effect started in
// those few milliseconds stays unheard.)
void DesktopBackend::installAudio(std::unique_ptr<SdlAudioBackend> mixer) {
    if (!mixer) return;
    if (const auto* heard = dynamic_cast<const HeadlessAudioBackend*>(AudioEngine::getBackend())) {
        using Music = HeadlessAudioBackend::MusicState;
        if (heard->getMusicState() != Music::Stopped) {
            mixer->playMusic(heard->getMusicPath(), heard->isMusicLooping());
            if (heard->getMusicState() == Music::Paused) mixer->pauseMusic();
        }
        if (heard->areEffectsPaused()) mixer->pauseAllEffects();
    }
    AudioEngine::setBackend(std::move(mixer));
}

DesktopBackend::~DesktopBackend() {
    if (audio_.valid()) audio_.get();  // a device still opening closes with the window
    if (textReady_.valid()) textReady_.wait();
    MainThread::setWakeHook(nullptr);
    Director::getInstance()->getTextureCache()->setDecodeInBackground(false);
    Texture::releaseDecodes();  // a window closed before its first frame
    // The mixer goes with the window; the recording backend takes over again.
    if (dynamic_cast<SdlAudioBackend*>(AudioEngine::getBackend())) AudioEngine::setBackend(nullptr);
    canvas_.reset();
    window_.reset();
}

void DesktopBackend::setLifecycleHandlers(std::function<void()> enterBackground,
                                          std::function<void()> enterForeground) {
    onBackground_ = std::move(enterBackground);
    onForeground_ = std::move(enterForeground);
}

void DesktopBackend::setFrameHook(std::function<void(unsigned long)> hook) {
    frameHook_ = std::move(hook);
}

void DesktopBackend::requestScreenshot(const std::string& pngFile) {
    screenshotFile_ = pngFile;
}

void DesktopBackend::setFullscreen(bool on) {
    window_->setFullscreen(on);
    updateGeometry();
}

void DesktopBackend::toggleFullscreen() {
    setFullscreen(!window_->isFullscreen());
}

void DesktopBackend::updateGeometry() {
    // The screen's shape picks the design size; that design is then fitted to the screen.
    const Viewport screen = currentViewport();
    Director::getInstance()->setScreenSize(static_cast<float>(screen.pixelWidth()),
                                           static_cast<float>(screen.pixelHeight()));
    const Viewport viewport = currentViewport();
    const Size frame = viewport.frameSize();
    Director::getInstance()->setFrameSize(frame.width, frame.height);
    input_.setGeometry(window_->windowWidth(), window_->windowHeight(), viewport);
}

// The design size as the director has it now (the game may set it after start-up).
Viewport DesktopBackend::currentViewport() const {
    return window_->viewport(Director::getInstance()->getDesignResolutionSize());
}

double DesktopBackend::secondsSince(std::uint64_t counter) const {
    return static_cast<double>(SDL_GetPerformanceCounter() - counter) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

int DesktopBackend::run() {
    running_ = true;
    std::uint64_t last = SDL_GetPerformanceCounter();
    bool firstFrame = true;
    while (running_) {
        const std::uint64_t frameStart = SDL_GetPerformanceCounter();
        bool wanted = pollEvents() || firstFrame || canvas_->copiesDue();
        installAudioWhenOpen();
        if (!running_) break;
        if (loopIsPaused()) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, kLongestSleepMs) && handleEvent(event)) draw();
            last = SDL_GetPerformanceCounter();  // the time away is not game time
            continue;
        }
        if (!wanted) {
            const double wait = FramePacing::idleWait(*Director::getInstance());
            if (wait > 0) {
                // Play frees as much as it takes (texts, move records, the driver's
                // buffers), scattered through the heap; once it rests, hand that back.
                constexpr double kRestSeconds = 0.5;
                constexpr unsigned long kBusyFrames = 60;
                if (wait >= kRestSeconds && stats_.framesDrawn - framesAtTrim_ >= kBusyFrames) {
                    giveBackFreedHeap();
                }
                ++stats_.idleSleeps;
                Director::getInstance()->getScheduler()->sleepStarts();
                sleepUntilDue(wait);
                if (!running_) break;
                if (loopIsPaused()) continue;
            }
        }
        const std::uint64_t now = SDL_GetPerformanceCounter();
        // The first frame shows the first scene as it was built, and the game's time starts
        // there: the loop's setting out (the window's first events, a few milliseconds that
        // vary) is not game time. A picture fading in from nothing is not drawn in it, so
        // the first frame does not wait for that picture's decoding.
        const double dt = firstFrame ? 0.0
                                     : static_cast<double>(now - last) /
                                           static_cast<double>(SDL_GetPerformanceFrequency());
        last = now;
        tickAndDraw(dt);
        if (firstFrame) {
            Texture::releaseDecodes();
            openAudio();
            prepareText();
        }
        firstFrame = false;
        pace(frameStart);
    }
    return 0;
}

bool DesktopBackend::loopIsPaused() const {
    return background_ || !Director::getInstance()->isAnimating();
}

bool DesktopBackend::pollEvents() {
    bool wanted = false;
    SDL_Event event;
    while (running_ && SDL_PollEvent(&event)) wanted = handleEvent(event) || wanted;
    return wanted;
}

// Sleeps until the next callback is due or an event asks for a frame.
bool DesktopBackend::sleepUntilDue(double seconds) {
    const std::uint64_t start = SDL_GetPerformanceCounter();
    while (running_) {
        const double left = seconds - secondsSince(start);
        if (left <= 0) return false;
        const int ms = FramePacing::waitMilliseconds(left, kLongestSleepMs);
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, ms) && handleEvent(event)) return true;
        if (loopIsPaused()) return false;
    }
    return false;
}

void DesktopBackend::tickAndDraw(double dt) {
    Director::getInstance()->tick(static_cast<float>(dt));
    ++stats_.ticks;
    if (!running_) return;
    draw();
}

// Decoded images are large and short-lived in a window (their pixels go once the renderer
// has them); glibc keeps what they freed in its heaps unless asked to give it back.
void DesktopBackend::giveBackFreedImages() {
    constexpr std::size_t kWorthIt = 1 << 20;
    if (canvas_->takeLetGo() >= kWorthIt) giveBackFreedHeap();
}

void DesktopBackend::giveBackFreedHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    framesAtTrim_ = stats_.framesDrawn;
}

void DesktopBackend::draw() {
    if (window_->isMinimized()) return;
    if (!screenshotFile_.empty()) canvas_->invalidate();  // every pixel in the back buffer
    canvas_->beginFrame(currentViewport(), kFelt);
    Director::getInstance()->draw(*canvas_);
    if (!canvas_->endFrame()) {  // the same picture as on screen: nothing to present
        canvas_->settleLoadedImages();
        giveBackFreedImages();
        return;
    }
    if (!screenshotFile_.empty()) {
        window_->saveScreenshot(screenshotFile_);
        screenshotFile_.clear();
    }
    canvas_->present();
    canvas_->settleLoadedImages();
    giveBackFreedImages();
    ++stats_.framesDrawn;
    if (stats_.firstFrameSeconds < 0) {
        stats_.firstFrameSeconds = secondsSince(createdAt_);
        window_->showIcon();
    }
    if (frameHook_) frameHook_(stats_.framesDrawn);
}

// Without vsync (or with a faster screen) the loop holds to the director's frame rate.
void DesktopBackend::pace(std::uint64_t frameStart) {
    const double interval = Director::getInstance()->getAnimationInterval();
    const double left = interval - secondsSince(frameStart);
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
}

bool DesktopBackend::handleEvent(const SDL_Event& event) {
    if (event.type == wakeEvent_) return true;
    switch (event.type) {
        case SDL_QUIT:
            running_ = false;
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            return false;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            return true;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The renderer lost its textures: start with empty caches.
            canvas_ = std::make_unique<SdlCanvas>(window_->renderer(), SdlCanvas::Mode::Retained);
            return true;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
                toggleFullscreen();
                return true;
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != window_->id()) return false;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    input_.handle(event);
                    enterBackground();
                    return false;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    enterForeground();
                    updateGeometry();
                    canvas_->invalidate();
                    return true;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    // SDL may give the window new pixels, even at the same size.
                    updateGeometry();
                    canvas_->invalidate();
                    return true;
                case SDL_WINDOWEVENT_EXPOSED:
                    canvas_->invalidate();
                    return true;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return input_.handle(event);
}

void DesktopBackend::enterBackground() {
    if (background_) return;
    background_ = true;
    input_.cancelAll();
    if (onBackground_) onBackground_();
}

void DesktopBackend::enterForeground() {
    if (!background_) return;
    background_ = false;
    if (onForeground_) onForeground_();
}

}  // namespace engine
