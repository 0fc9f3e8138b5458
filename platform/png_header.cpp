// Reading a PNG file's header by hand, so that nothing is decoded on the word of a lying one.
#include "platform/png_header.h"

#include <array>
#include <cstring>

namespace platform {

namespace {

std::uint32_t BigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// A byte at a time through a table: every chunk of a file is checked, up to MAX_IMAGE_FILE_BYTES.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t crc = n;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1u) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
        table[n] = crc;
    }
    return table;
}();

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc = kCrcTable[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// What is wrong with the chunks after the header, empty for nothing. The decoder only warns of a
// chunk whose checksum is wrong, and of a file that ends inside a chunk or before IEND it reads past
// the end without noticing; for some such files it warns again and again without end. Each is
// refused before it is decoded, naming the chunk.
std::string ChunkProblem(const std::uint8_t* data, std::size_t size, std::size_t at) {
    auto name = [&](const std::uint8_t* type) {
        std::string text;
        for (int i = 0; i < 4; ++i) {
            const auto c = static_cast<char>(type[i]);
            text += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? c : '?';
        }
        return text;
    };
    while (at + 8 <= size) {  // a chunk's length and type: what is named when its body is cut short
        const std::uint32_t length = BigEndian(data + at);
        const std::uint8_t* type = data + at + 4;
        if (size - at < 12 || length > size - at - 12) {
            return "is cut short (inside its " + name(type) + " chunk)";
        }
        if (Crc32(type, 4 + std::size_t{length}) != BigEndian(type + 4 + length)) {
            const std::string chunk = name(type);
            return chunk == std::string(CANVAS_CHUNK, 4) ? "has a damaged canvas chunk (cnVS)"
                                                         : "has a damaged chunk (" + chunk + ")";
        }
        if (std::memcmp(type, "IEND", 4) == 0) {
            return {};
        }
        at += 12 + std::size_t{length};
    }
    return "is cut short (before its IEND chunk)";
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

std::int32_t SignedBigEndian(const std::uint8_t* p) {
    return static_cast<std::int32_t>(BigEndian(p));
}

std::string Size(std::uint32_t width, std::uint32_t height) {
    return std::to_string(width) + " by " + std::to_string(height);
}

std::string TooLarge(std::uint32_t width, std::uint32_t height) {
    return "is " + Size(width, height) + " pixels, larger than the game draws (" +
           std::to_string(MAX_IMAGE_SIDE) + " a side at most)";
}

// The canvas and the offset from the chunks between the header and the first image data, once
// ChunkProblem has found every chunk whole.
std::string ReadPlacement(const std::uint8_t* data, std::size_t size, std::size_t at, PngHeader& header) {
    header.offsetX = 0;
    header.offsetY = 0;
    bool canvas = false;
    bool offset = false;
    bool offsetSound = true;
    std::int32_t x = 0;
    std::int32_t y = 0;
    while (at + 12 <= size) {
        const std::uint32_t length = BigEndian(data + at);
        const std::uint8_t* type = data + at + 4;
        const std::uint8_t* body = type + 4;
        if (length > size - at - 12 || std::memcmp(type, "IDAT", 4) == 0 ||
            std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        const auto sound = [&](std::uint32_t expected) {
            return length == expected && Crc32(type, 4 + length) == BigEndian(body + length);
        };
        if (std::memcmp(type, CANVAS_CHUNK, 4) == 0) {
            if (canvas || !sound(8)) {
                return "has a damaged canvas chunk (cnVS)";
            }
            canvas = true;
            header.canvasWidth = BigEndian(body);
            header.canvasHeight = BigEndian(body + 4);
        } else if (std::memcmp(type, "oFFs", 4) == 0) {
            // In a file of its own canvas an offset means nothing to the game, sound or not.
            offsetSound = !offset && sound(9) && body[8] == 0;  // unit 0: pixels
            offset = true;
            if (offsetSound) {  // a shorter chunk's place holds what follows it, or nothing
                x = SignedBigEndian(body);
                y = SignedBigEndian(body + 4);
            }
        }
        at += 12 + std::size_t{length};
    }
    if (!canvas) {
        header.canvasWidth = header.width;
        header.canvasHeight = header.height;
        return {};
    }
    if (!offsetSound) {
        return "has a damaged offset on its canvas (oFFs)";
    }
    if (header.canvasWidth == 0 || header.canvasHeight == 0) {
        return "has a damaged canvas chunk (cnVS)";
    }
    if (header.canvasWidth > MAX_IMAGE_SIDE || header.canvasHeight > MAX_IMAGE_SIDE) {
        return TooLarge(header.canvasWidth, header.canvasHeight);
    }
    const auto inside = [](std::int32_t from, std::uint32_t length, std::uint32_t canvasLength) {
        return from >= 0 && std::uint64_t{static_cast<std::uint32_t>(from)} + length <= canvasLength;
    };
    if (!inside(x, header.width, header.canvasWidth) || !inside(y, header.height, header.canvasHeight)) {
        return "has pixels outside its canvas (" + Size(header.width, header.height) + " at (" +
               std::to_string(x) + ", " + std::to_string(y) + ") on " +
               Size(header.canvasWidth, header.canvasHeight) + ")";
    }
    header.offsetX = static_cast<std::uint32_t>(x);
    header.offsetY = static_cast<std::uint32_t>(y);
    return {};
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
        return TooLarge(header.width, header.height);
    }
    // Deflate packs at most 1032 bytes into one: a file too small for its pixels lies about them.
    const std::uint64_t rowBytes = (std::uint64_t{header.width} * static_cast<std::uint64_t>(bits) + 7) / 8;
    if (std::uint64_t{size} * 1032 < rowBytes * header.height) {
        return "claims more pixels in its header than the file can hold";
    }
    if (const std::string problem = ChunkProblem(data, size, kHeaderEnd); !problem.empty()) {
        return problem;
    }
    return ReadPlacement(data, size, kHeaderEnd, header);
}

}  // namespace platform
