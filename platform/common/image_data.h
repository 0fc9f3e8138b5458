// Inside the platform only: what an Image holds.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/common/backend.h"
#include "platform/common/turned_image.h"
#include "platform/platform.h"

namespace platform {

// Images alive right now, and the serial the next one loaded takes.
extern int liveImages;
extern std::uint64_t nextImageSerial;
// The images alive, newest first, so that a renderer put in another's place can load them again.
// A plain pointer: still there while the game's globals give their images back at exit.
extern constinit Image::Data* newestImage;

struct Image::Data {
    Texture texture;
    std::uint32_t generation = screen.generation;
    std::uint64_t serial = nextImageSerial++;
    int width = 0;  // of the whole image, as the file has it
    int height = 0;
    SDL_Rect visible{};   // the part that shows, which alone is kept as a texture
    bool opaque = false;  // no pixel of that part lets anything through: blending changes nothing
    bool spared = false;  // its texture given back until it is drawn again (SparePixels)
    std::string path;     // a copy loads the image again from here
    // The image turned by each angle it is drawn at: a fan's angle never changes.
    TurnedCopies turned;

    Data* older = nullptr;  // the images alive, newest first
    Data* newer = nullptr;

    Data() : older(newestImage) {
        ++liveImages;
        if (older != nullptr) {
            older->newer = this;
        }
        newestImage = this;
    }
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    ~Data() {
        --liveImages;
        (newer != nullptr ? newer->older : newestImage) = older;
        if (older != nullptr) {
            older->newer = newer;
        }
    }
    bool Usable() const { return (texture || spared) && generation == screen.generation; }
};

}  // namespace platform
