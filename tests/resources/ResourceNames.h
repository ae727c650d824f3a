/*
 * Names the pictures and sound effects that the resource tests look for and turns such a name into
 * a path in the source tree. Names are relative to the res folder, so they pass through
 * resourcePath before a file is opened, while a comparison with a folder listing uses them
 * unchanged. Both lists are function-local statics returned by reference, so the files of one
 * program that include this header share a single copy.
 */
#pragma once

#include <string>
#include <vector>

// Every image the game loads by name, with its size in design points (the files hold
// twice as many pixels). A size of 0 means "any size".
struct ImageResource {
    // Path below res/ with forward slashes and the extension, matched letter for letter against
    // the names the generator writes.
    std::string name;
    // Points, not pixels: 99 by 140 here is checked against a file of 198 by 280.
    int width, height;
};

inline const std::vector<ImageResource>& imageResources() {
    static const std::vector<ImageResource> images = {
        {"cards/skin1.png", 1287, 560},
        {"cards/skin2.png", 1287, 560},
        {"cards/skin1Hidden.png", 99, 140},
        {"cards/skin2Hidden.png", 99, 140},
        {"cards/skin3Hidden.png", 99, 140},
        {"backgrounds/bg1.jpg", 960, 1280},
        {"backgrounds/bg2.jpg", 960, 1280},
        {"backgrounds/bg3.jpg", 960, 1280},
        {"backgrounds/bg4.jpg", 960, 1280},
        {"backgrounds/bg5.jpg", 960, 1280},
        {"backgrounds/bg6.jpg", 960, 1280},
        {"play/target.png", 99, 140},
        {"play/hintHilight.png", 119, 160},
        {"play/icRefresh.png", 99, 140},
        {"play/btnShow.png", 80, 80},
        {"play/btnHidden.png", 80, 80},
        {"play/icHint.png", 96, 96},
        {"play/icUndo.png", 96, 96},
        {"play/icSetting.png", 96, 96},
        {"play/icMenu.png", 96, 96},
        {"play/icHelp.png", 96, 96},
        {"play/icTime.png", 44, 44},
        {"play/icScore.png", 44, 44},
        {"play/icMoves.png", 44, 44},
        {"play/bottomBar.png", 960, 110},
        {"play/dialog.png", 640, 200},
        {"unspecified.png", 720, 1280},
        {"menu/title.png", 760, 240},
        {"ui/button.png", 420, 110},
        {"ui/buttonSmall.png", 240, 90},
        {"ui/panel.png", 840, 1000},
        {"ui/panelSmall.png", 720, 420},
        {"ui/checkOn.png", 64, 64},
        {"ui/checkOff.png", 64, 64},
        {"ui/checkDisabled.png", 64, 64},
        {"ui/radioOn.png", 64, 64},
        {"ui/radioOff.png", 64, 64},
        {"ui/selectFrame.png", 115, 156},
        {"ui/dayCell.png", 100, 90},
        {"ui/dayCellSelected.png", 100, 90},
        {"ui/dayCellDisabled.png", 100, 90},
        {"ui/arrowLeft.png", 80, 80},
        {"ui/arrowRight.png", 80, 80},
        {"ui/close.png", 80, 80},
        {"otherScreen/setting/btnOn.png", 160, 80},
        {"otherScreen/setting/btnOff.png", 160, 80},
        {"otherScreen/dailychallenge/daily.png", 100, 90},
        {"otherScreen/dailychallenge/dailyPass.png", 60, 60},
        {"playonline/popup/youwin.png", 600, 200},
        {"playonline/popup/youlose.png", 600, 200},
        {"playonline/popup/youdraw.png", 600, 200},
        {"flag/gb.png", 80, 54},
        {"flag/us.png", 80, 54},
        {"flag/fr.png", 80, 54},
        {"flag/de.png", 80, 54},
        {"flag/vn.png", 80, 54},
        {"particle/spark.png", 32, 32},
    };
    return images;
}

// Holds only MP3 effects, because the sound test expects an MP3 frame header at the start of each
// entry. The Ogg music is named directly by the tests that need it.
inline const std::vector<std::string>& effectResources() {
    static const std::vector<std::string> effects = {"Sounds/click.mp3",  "Sounds/chiabai.mp3",
                                                     "Sounds/latbai.mp3", "Sounds/latlaibai.mp3",
                                                     "Sounds/true.mp3",   "Sounds/win.mp3"};
    return effects;
}

// Only joins text and does not look at the disk, so a missing file shows up where the caller opens
// it. For "flag/gb.png" the result ends in "/res/flag/gb.png".
inline std::string resourcePath(const std::string& name) {
    return std::string(SOLITAIRE_SOURCE_DIR) + "/res/" + name;
}
