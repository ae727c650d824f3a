/*
 * Runs the game in a window from start to finish: it sets up the backend options, wires the
 * application's lifecycle and quit handlers to the backend, launches, runs the main loop, then
 * takes things down in reverse.
 */
#include <filesystem>

#include "app/Launch.h"
#include "engine/backend/sdl/DesktopBackend.h"
#include "engine/log/Log.h"
#include "engine/storage/UserDefault.h"
#include "screens/GameApplication.h"

int runDesktop(const Options& options) {
    auto* app = GameApplication::getInstance();
    engine::DesktopBackend::Options desktop;
    desktop.window.fullscreen = options.fullscreen;
    std::string res = resourceFolder(options, "");
    std::filesystem::path icon = std::filesystem::path(res) / "icon.png";
    // Without the file, iconFile keeps its default and startup goes on.
    if (std::filesystem::exists(icon)) desktop.window.iconFile = icon.string();

    desktop.fontMemo = engine::UserDefault::getStoreDirectory() + "/FontFiles";
    auto backend = engine::DesktopBackend::create(desktop);
    if (!backend) {
        engine::logError("main",
                         "no window could be opened; to play from a script without a display, run "
                         "solitaire --headless --script FILE");
        return 1;
    }
    backend->setLifecycleHandlers([app] { app->applicationDidEnterBackground(); },
                                  [app] { app->applicationWillEnterForeground(); });
    // The handler captures the local backend by reference, so it is cleared below before
    // backend.reset(); a later quit would otherwise call through an empty pointer.
    app->setQuitHandler([&backend] { backend->quit(); });
    installHost();
    if (!app->applicationDidFinishLaunching()) return 1;
    int status = backend->run();
    app->applicationWillTerminate();
    app->setQuitHandler(nullptr);
    backend.reset();
    finishLaunch();
    return status;
}
