#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

class TimeHttp;

// The one application object. The backend (window or headless) drives it through the
// life-cycle calls below, the way the phone's engine would.
class GameApplication {
  public:
    struct SurfaceAttributes {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
    };

    // Native entry: logs one line and creates the single application object.
    static GameApplication* nativeEntry();
    static GameApplication* getInstance();

    SurfaceAttributes surfaceAttributes() const { return {}; }

    // The first scene defaults to the splash screen; the command line's --start
    // replaces it (menu, a game) without changing anything else of the launch.
    void setFirstScene(std::function<engine::RefPtr<engine::Scene>()> make);
    // The resource folder added to the search paths ("res" unless given).
    void setResourceFolder(std::string folder);

    bool applicationDidFinishLaunching();
    // Going to the background keeps the game in progress first: the program may not come
    // back.
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    // The window closes (or the headless run ends): the game in progress is kept and the
    // store written; nothing is asked.
    void applicationWillTerminate();

    // What ends the program when the player quits (the window's loop, the driver's run).
    void setQuitHandler(std::function<void()> handler);
    // The player chose Quit: the game is kept, then the program ends.
    void quit();
    bool isQuitRequested() const { return quitRequested_; }

  private:
    GameApplication() = default;

    std::function<engine::RefPtr<engine::Scene>()> firstScene_;
    std::string resourceFolder_ = "res";
    std::function<void()> quitHandler_;
    bool quitRequested_ = false;
    // Held until its reply has been handled; it is attached to no scene.
    engine::RefPtr<TimeHttp> timeHttp_;
};
