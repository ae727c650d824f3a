// artgen: draws and synthesises every image, sound and particle description of the game.
//
//   artgen --res DIR [--docs DIR]
//
// Everything is made from fixed seeds, so two runs give the same bytes.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "BackgroundArt.h"
#include "CardBackArt.h"
#include "CardFaceArt.h"
#include "ContactSheet.h"
#include "FlagArt.h"
#include "Fonts.h"
#include "MusicArt.h"
#include "Output.h"
#include "ParticleArt.h"
#include "SoundArt.h"
#include "TableArt.h"
#include "TablePreview.h"
#include "TitleArt.h"
#include "UiArt.h"

int main(int argc, char** argv) {
    std::string res, docs;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--res") == 0) res = argv[i + 1];
        if (std::strcmp(argv[i], "--docs") == 0) docs = argv[i + 1];
    }
    if (res.empty()) {
        std::fprintf(stderr, "usage: artgen --res DIR [--docs DIR]\n");
        return 2;
    }
    Output out(res);
    CardFaceArt::write(out);
    CardBackArt::write(out);
    BackgroundArt::write(out);
    TableArt::write(out);
    UiArt::write(out);
    TitleArt::write(out);
    FlagArt::write(out);
    ParticleArt::write(out);
    SoundArt::write(out);
    MusicArt::write(out);
    if (!docs.empty()) {
        ContactSheet::write(out, std::filesystem::path(docs) / "contact-sheet.png");
        TablePreview::write(std::filesystem::path(docs) / "table-preview.jpg");
    }
    Fonts::shutdown();
    std::printf("artgen: %zu files written to %s\n", out.filesWritten(), res.c_str());
    return 0;
}
