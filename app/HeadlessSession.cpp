#include <memory>

#include "app/Launch.h"
#include "engine/backend/sdl/SdlTextMeasure.h"
#include "engine/backend/sdl/SurfaceRenderer.h"
#include "engine/core/Director.h"
#include "screens/GameApplication.h"

namespace {
// One renderer for the whole run keeps its textures between screenshots.
std::unique_ptr<engine::SurfaceRenderer> shots;
int screenWidth = 960;
int screenHeight = 1280;
}  // namespace

HeadlessSession::HeadlessSession(const Options& options) {
    // The same text measure as the window, so layouts and screenshots match it.
    engine::SdlTextMeasure::install();
    // The screen the design is fitted to; the launch itself sets the design size.
    screenWidth = options.screenWidth;
    screenHeight = options.screenHeight;
    engine::Director::getInstance()->setScreenSize(static_cast<float>(screenWidth),
                                                   static_cast<float>(screenHeight));
    installHost();
    GameApplication::getInstance()->applicationDidFinishLaunching();
}

HeadlessSession::~HeadlessSession() {
    shots.reset();
}

ScriptDriver::Screenshot HeadlessSession::screenshotFunction() {
    return [](const std::string& file, std::string& error) {
        if (!shots) shots = std::make_unique<engine::SurfaceRenderer>(screenWidth, screenHeight);
        if (!shots->isValid()) {
            error = "no software renderer for screenshots";
            return false;
        }
        shots->render();
        if (!shots->savePng(file)) {
            error = "cannot write the screenshot '" + file + "'";
            return false;
        }
        return true;
    };
}
