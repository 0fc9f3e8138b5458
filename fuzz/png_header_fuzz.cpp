// Any image file: the header check never crashes, what it accepts decodes cheaply at its size, and
// the place it reads for a trimmed file lies on the canvas it reads.
#include <SDL_image.h>

#include "fuzz/fuzz_target.h"
#include "platform/png_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::PngHeader header;
    if (!platform::PngProblem(data, size, header).empty()) {
        return 0;
    }
    FUZZ_CHECK(header.width >= 1 && header.width <= platform::MAX_IMAGE_SIDE);
    FUZZ_CHECK(header.height >= 1 && header.height <= platform::MAX_IMAGE_SIDE);
    // The pixels lie on their canvas, which is no larger than the game draws.
    FUZZ_CHECK(header.canvasWidth <= platform::MAX_IMAGE_SIDE &&
               header.canvasHeight <= platform::MAX_IMAGE_SIDE);
    FUZZ_CHECK(std::uint64_t{header.offsetX} + header.width <= header.canvasWidth);
    FUZZ_CHECK(std::uint64_t{header.offsetY} + header.height <= header.canvasHeight);

    // Decoded as the game decodes it; the fuzzer's memory and time limits catch a costly decode.
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    FUZZ_CHECK(source != nullptr);
    SDL_Surface* loaded = IMG_LoadPNG_RW(source);
    SDL_RWclose(source);
    if (loaded == nullptr) {
        return 0;  // damaged past the header: the game warns and draws nothing
    }
    FUZZ_CHECK(static_cast<std::uint32_t>(loaded->w) == header.width);
    FUZZ_CHECK(static_cast<std::uint32_t>(loaded->h) == header.height);
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    FUZZ_CHECK(pixels != nullptr);
    SDL_FreeSurface(pixels);
    return 0;
}
