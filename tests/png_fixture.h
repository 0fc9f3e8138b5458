// Solid and patterned PNG images written on the fly for drawing tests (stored deflate, no zlib).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "tests/test_support.h"

namespace png_fixture {

namespace detail {

inline std::uint32_t Crc32(const std::string& bytes, std::size_t from) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= static_cast<std::uint8_t>(bytes[i]);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1u) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void AppendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
    }
}

inline void AppendChunk(std::string& png, const char* type, const std::string& data) {
    AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = png.size();
    png.append(type, 4);
    png += data;
    AppendBigEndian(png, Crc32(png, typeStart));
}

// A zlib stream of stored (uncompressed) deflate blocks of at most 65535 bytes each.
inline std::string StoredZlib(const std::string& raw) {
    std::string out = {'\x78', '\x01'};
    std::size_t at = 0;
    do {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(last ? '\x01' : '\x00');
        out.push_back(static_cast<char>(length & 0xFFu));
        out.push_back(static_cast<char>((length >> 8) & 0xFFu));
        out.push_back(static_cast<char>(~length & 0xFFu));
        out.push_back(static_cast<char>((~length >> 8) & 0xFFu));
        out.append(raw, at, length);
        at += length;
    } while (at < raw.size());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (char c : raw) {
        a = (a + static_cast<std::uint8_t>(c)) % 65521u;
        b = (b + a) % 65521u;
    }
    AppendBigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace detail

// A chunk of type and data, its length and checksum as a PNG file holds them.
inline std::string Chunk(const char* type, const std::string& data) {
    std::string chunk;
    detail::AppendChunk(chunk, type, data);
    return chunk;
}

// The canvas chunk of a file cut from a width by height picture.
inline std::string CanvasChunk(std::uint32_t width, std::uint32_t height) {
    std::string data;
    detail::AppendBigEndian(data, width);
    detail::AppendBigEndian(data, height);
    return Chunk("cnVS", data);
}

// The standard offset chunk: (x, y) in unit (0 pixels, 1 micrometres).
inline std::string OffsetChunk(std::int32_t x, std::int32_t y, char unit = 0) {
    std::string data;
    detail::AppendBigEndian(data, static_cast<std::uint32_t>(x));
    detail::AppendBigEndian(data, static_cast<std::uint32_t>(y));
    data.push_back(unit);
    return Chunk("oFFs", data);
}

// Writes a width by height RGBA image whose pixel (x, y) is argb(x, y) (0xAARRGGBB) into the tests'
// temporary directory and returns its path; extraChunks (whole chunks) come right after the header.
inline std::string WritePng(const std::string& name, int width, int height,
                            const std::function<std::uint32_t(int x, int y)>& argb,
                            const std::string& extraChunks = "") {
    std::string raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + 4 * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');  // filter: none
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = argb(x, y);
            raw.push_back(static_cast<char>((p >> 16) & 0xFFu));
            raw.push_back(static_cast<char>((p >> 8) & 0xFFu));
            raw.push_back(static_cast<char>(p & 0xFFu));
            raw.push_back(static_cast<char>((p >> 24) & 0xFFu));
        }
    }
    std::string header;
    detail::AppendBigEndian(header, static_cast<std::uint32_t>(width));
    detail::AppendBigEndian(header, static_cast<std::uint32_t>(height));
    header += std::string{'\x08', '\x06', '\x00', '\x00', '\x00'};  // 8 bits, RGBA, no interlace

    std::string png = "\x89PNG\r\n\x1a\n";
    detail::AppendChunk(png, "IHDR", header);
    png += extraChunks;
    detail::AppendChunk(png, "IDAT", detail::StoredZlib(raw));
    detail::AppendChunk(png, "IEND", "");
    return testing_support::WriteTempFile(name, png);
}

// The part [x, x + width) x [y, y + height) of a canvasWidth by canvasHeight picture, written as the
// game's own files are trimmed: only that part's pixels, with the canvas and offset chunks.
inline std::string WriteTrimmedPng(const std::string& name, int canvasWidth, int canvasHeight, int x, int y,
                                   int width, int height,
                                   const std::function<std::uint32_t(int x, int y)>& argb) {
    return WritePng(
        name, width, height, [&](int px, int py) { return argb(px + x, py + y); },
        CanvasChunk(static_cast<std::uint32_t>(canvasWidth), static_cast<std::uint32_t>(canvasHeight)) +
            OffsetChunk(x, y));
}

}  // namespace png_fixture
