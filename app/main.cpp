// The game's program: the window by default, or the headless scripted driver.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/Launch.h"
#include "app/Options.h"
#include "app/ScriptDriver.h"
#include "engine/files/RegularFile.h"
#include "screens/GameApplication.h"

#ifdef __ANDROID__
// SDL's Java activity calls SDL_main in libmain.so, with the arguments AppActivity gives.
extern "C" __attribute__((visibility("default"))) int SDL_main(int argc, char** argv);
#define main SDL_main
#endif

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::cerr << "solitaire: " << error << "\n\n" << usageText();
        return 2;
    }
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    if (options.version) {
        std::cout << "solitaire " << SOLITAIRE_VERSION << '\n';
        return 0;
    }
    if (!prepareLaunch(options, argv[0], error)) {
        std::cerr << "solitaire: " << error << '\n';
        return 1;
    }
    if (!options.headless) return runDesktop(options);

    int status = 0;
    {
        HeadlessSession session(options);
        ScriptDriver driver(std::cout, std::cerr, session.screenshotFunction());
        if (options.script == "-") {
            status = driver.run(std::cin);
        } else {
            // Read whole first, so a folder, a device or a pipe is refused before any line runs.
            constexpr std::size_t kMaxScript = 16 << 20;
            std::string text;
            engine::RegularFile::Result read =
                engine::RegularFile::read(options.script, kMaxScript, text);
            if (!read.ok()) {
                std::cerr << "solitaire: cannot read script '" << options.script
                          << "': " << read.reason(kMaxScript) << '\n';
                return 1;
            }
            std::istringstream file(text);
            status = driver.run(file);
        }
        // The end of the script closes the game as the window's close button would.
        GameApplication::getInstance()->applicationWillTerminate();
    }
    finishLaunch();
    return status;
}
