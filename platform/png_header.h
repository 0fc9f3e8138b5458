// The checks a PNG file must pass before it is decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Far beyond any image of the game (the largest is the window's size), and a 2048-pixel square is
// already 16 MB of texture, which turning copies whole on the software renderer.
inline constexpr std::uint32_t MAX_IMAGE_SIDE = 2048;
// No image file of the game is larger; nothing beyond this is read.
inline constexpr std::size_t MAX_IMAGE_FILE_BYTES = 32u << 20;

struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Empty when the bytes may be decoded as a PNG image, else why not, as the end of a sentence that
// names the file: not a PNG, a damaged header, a side over MAX_IMAGE_SIDE, or more pixels than a
// file of this size can hold.
std::string PngProblem(const std::uint8_t* data, std::size_t size, PngHeader& header);

}  // namespace platform
