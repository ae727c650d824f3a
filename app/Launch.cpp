/*
 * Prepares the process before a backend starts and cleans up after it ends. prepareLaunch works
 * through the steps in a fixed order: store folder, lock, settings, resources, seed, game rules,
 * first scene. The first step that fails fills error and ends the launch, while missing resources
 * only log a warning. installHost and finishLaunch are called separately, around the run itself.
 */
#include "app/Launch.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <system_error>

#include "app/StartScenes.h"
#include "engine/core/Director.h"
#include "engine/files/Config.h"
#include "engine/jni/HostMethods.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/StoreLock.h"
#include "engine/storage/UserDefault.h"
#include "host/AppActivityStandIn.h"
#include "screens/GameApplication.h"
#include "settings/GameData.h"

#ifdef SOLITAIRE_JNI
#include "engine/jni/JniHost.h"
#endif

namespace fs = std::filesystem;

namespace {

// A variable that is set but empty counts as absent, so XDG_DATA_HOME="" falls through to HOME.
std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// One of the two marker files is enough. The error_code overloads make a missing or unreadable
// folder a plain false instead of an exception.
bool looksLikeResources(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "unspecified.png", ec) ||
           fs::is_regular_file(dir / "PlayScene.csb", ec);
}

}  // namespace

std::string storeFolder(const Options& options) {
    if (!options.storeDir.empty()) return options.storeDir;
    std::string data = envOr("XDG_DATA_HOME", "");
    if (!data.empty()) return (fs::path(data) / "solitaire").string();
    // Without HOME the store lands under the current directory, as ./.local/share/solitaire.
    return (fs::path(envOr("HOME", ".")) / ".local/share/solitaire").string();
}

std::string resourceFolder(const Options& options, const char* argv0) {
    if (!options.resDir.empty()) return options.resDir;
    std::error_code ec;
    // The link resolves to the real binary even when it was started through PATH or a symlink;
    // argv0 is the fallback where /proc cannot be read.
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    fs::path bin = exe.parent_path();
    // The first match wins. For /usr/bin/solitaire the first candidate is
    // /usr/share/solitaire/res.
    for (const fs::path& candidate : {bin / "../share/solitaire/res", bin / "../../../res",
                                      bin / "../../res", fs::path("res")}) {
        if (looksLikeResources(candidate)) return fs::weakly_canonical(candidate, ec).string();
    }
    return "res";
}

bool prepareLaunch(const Options& options, const char* argv0, std::string& error) {
    std::string store = storeFolder(options);
    std::error_code ec;
    fs::create_directories(store, ec);
    if (ec) {
        error = "cannot create the store folder '" + store + "': " + ec.message();
        return false;
    }
    // The lock needs the folder to exist, and it is taken before the store directory is set, so a
    // launch that fails here leaves that setting alone.
    if (!engine::StoreLock::acquire(store, error)) return false;
    engine::UserDefault::setStoreDirectory(store);

    std::string reason;
    if (!options.configFile.empty() && !engine::Config::load(options.configFile, &reason)) {
        error = "cannot read the settings file '" + options.configFile + "': " + reason;
        return false;
    }

    std::string res = resourceFolder(options, argv0);
    if (!looksLikeResources(res))
        engine::logWarning("main", "no resources found in %s", res.c_str());

    // These tests ask whether the option was given, not whether it is nonzero: --seed 0 and
    // --scoring none (0) both take effect.
    if (options.seed) seedGameRandom(*options.seed);

    auto* data = GameData::getInstance();
    if (options.draw) data->setDropCount(*options.draw);
    if (options.scoring) data->setScoringType(static_cast<GameData::ScoringType>(*options.scoring));
    if (options.suits) data->setNumberOfSuit(*options.suits);
    if (options.deal) data->nextDealNumber = *options.deal;

    GameApplication* app = GameApplication::nativeEntry();
    app->setResourceFolder(res);
    // An empty maker means either the default splash or a failure, and only error tells them
    // apart. The caller must therefore pass error in empty, or a splash launch would be reported
    // as failed.
    if (auto first = startScene(options.start, error)) {
        app->setFirstScene(first);
    } else if (!error.empty()) {
        return false;
    }
    return true;
}

void installHost() {
#ifdef SOLITAIRE_JNI
    if (auto java = engine::JniHost::fromLoadedVm()) {
        engine::HostMethods::install(java);
        return;
    }
#endif
    AppActivityStandIn::install();
}

// The flush comes second, so it also covers anything stored while the client is being destroyed.
void finishLaunch() {
    engine::HttpClient::destroyInstance();
    engine::UserDefault::getInstance()->flush();
}
