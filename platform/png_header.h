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

// The chunk a file cut down to what shows carries to say the size of the picture it was cut from:
// its width and height, four bytes each, big-endian. Private to this game, and not safe to copy, so
// an editor that changes the pixels drops it rather than keep a size that may no longer hold.
inline constexpr char CANVAS_CHUNK[4] = {'c', 'n', 'V', 'S'};

struct PngHeader {
    std::uint32_t width = 0;  // of the pixels the file holds
    std::uint32_t height = 0;
    // The picture those pixels are part of, and where on it they sit: a file with a canvas chunk
    // has them from that chunk and its oFFs chunk (in pixels; none is (0, 0)), and so draws as the
    // whole picture would. Any other file is its own canvas, and an oFFs in it changes nothing.
    std::uint32_t canvasWidth = 0;
    std::uint32_t canvasHeight = 0;
    std::uint32_t offsetX = 0;
    std::uint32_t offsetY = 0;
};

// Empty when the bytes may be decoded as a PNG image, else why not, as the end of a sentence that
// names the file: not a PNG, a damaged header, a side over MAX_IMAGE_SIDE, more pixels than a
// file of this size can hold, or a chunk whose checksum is wrong; for a file with a canvas chunk, a
// damaged canvas or offset, a canvas side over MAX_IMAGE_SIDE, or pixels that do not lie inside the
// canvas.
std::string PngProblem(const std::uint8_t* data, std::size_t size, PngHeader& header);

}  // namespace platform
