// Reading a PNG file's header by hand, so that nothing is decoded on the word of a lying one.
#include "platform/png_header.h"

#include <cstring>

namespace platform {

namespace {

std::uint32_t BigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1u) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

// Bits per pixel of a colour type and bit depth PNG allows, 0 for a pair it does not.
int BitsPerPixel(int colourType, int depth) {
    const bool low = depth == 1 || depth == 2 || depth == 4;
    switch (colourType) {
        case 0:  // grey
            return low || depth == 8 || depth == 16 ? depth : 0;
        case 2:  // RGB
            return depth == 8 || depth == 16 ? 3 * depth : 0;
        case 3:  // palette
            return low || depth == 8 ? depth : 0;
        case 4:  // grey and alpha
            return depth == 8 || depth == 16 ? 2 * depth : 0;
        case 6:  // RGBA
            return depth == 8 || depth == 16 ? 4 * depth : 0;
        default:
            return 0;
    }
}

}  // namespace

std::string PngProblem(const std::uint8_t* data, std::size_t size, PngHeader& header) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, then the first chunk: length 13, "IHDR", its 13 bytes and their CRC.
    constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 13 + 4;
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) {
        return "is not a PNG image";
    }
    if (size < kHeaderEnd || BigEndian(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0 ||
        Crc32(data + 12, 17) != BigEndian(data + 29)) {
        return "has a damaged PNG header";
    }
    header.width = BigEndian(data + 16);
    header.height = BigEndian(data + 20);
    const int bits = BitsPerPixel(data[25], data[24]);  // colour type, bit depth
    if (bits == 0 || data[26] != 0 || data[27] != 0 || data[28] > 1) {
        return "has a damaged PNG header";
    }
    if (header.width == 0 || header.height == 0 || header.width > MAX_IMAGE_SIDE ||
        header.height > MAX_IMAGE_SIDE) {
        return "is " + std::to_string(header.width) + " by " + std::to_string(header.height) +
               " pixels, larger than the game draws (" + std::to_string(MAX_IMAGE_SIDE) + " a side at most)";
    }
    // Deflate packs at most 1032 bytes into one: a file too small for its pixels lies about them.
    const std::uint64_t rowBytes = (std::uint64_t{header.width} * static_cast<std::uint64_t>(bits) + 7) / 8;
    if (std::uint64_t{size} * 1032 < rowBytes * header.height) {
        return "claims more pixels in its header than the file can hold";
    }
    return {};
}

}  // namespace platform
