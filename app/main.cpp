// The game's program: the window by default, or the headless scripted driver.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/Launch.h"
#include "app/Options.h"
#include "app/ScriptDriver.h"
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
            std::ifstream file(options.script);
            if (!file) {
                std::cerr << "solitaire: cannot read script '" << options.script << "'\n";
                return 1;
            }
            status = driver.run(file);
        }
        // The end of the script closes the game as the window's close button would.
        GameApplication::getInstance()->applicationWillTerminate();
    }
    finishLaunch();
    return status;
}
