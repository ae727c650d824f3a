// Saves the game's icon as a PNG: make_icon OUT.png [SIZE]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

#include "engine/backend/sdl/IconPainter.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [SIZE]\n", argv[0]);
        return 2;
    }
    SDL_Surface* image = engine::IconPainter::paint(argc > 2 ? std::atoi(argv[2]) : 256);
    if (!image) return 1;
    const int status = IMG_SavePNG(image, argv[1]) == 0 ? 0 : 1;
    SDL_FreeSurface(image);
    return status;
}
