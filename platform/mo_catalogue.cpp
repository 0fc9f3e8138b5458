// Reading a .mo file: a header, then two tables of (length, offset) pairs, originals and translations.
#include "platform/mo_catalogue.h"

#include <cstdint>

namespace platform {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwapped = 0xde120495;

}  // namespace

bool MoCatalogue::Read(std::string_view bytes) {
    texts_.clear();
    plural_ = Plural::OneOther;
    if (bytes.size() < 28) {
        return false;
    }
    auto word = [&bytes](std::size_t at, bool swapped) -> std::uint32_t {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
        return swapped ? (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                             (std::uint32_t{b[2]} << 8) | b[3]
                       : (std::uint32_t{b[3]} << 24) | (std::uint32_t{b[2]} << 16) |
                             (std::uint32_t{b[1]} << 8) | b[0];
    };
    const std::uint32_t magic = word(0, false);
    if (magic != kMagic && magic != kSwapped) {
        return false;
    }
    const bool swapped = magic == kSwapped;
    const std::uint64_t count = word(8, swapped);
    const std::uint64_t originals = word(12, swapped);
    const std::uint64_t translations = word(16, swapped);
    if (originals + count * 8 > bytes.size() || translations + count * 8 > bytes.size()) {
        return false;
    }
    auto text = [&](std::uint64_t table, std::uint64_t i, std::string_view& out) {
        const std::uint64_t length = word(static_cast<std::size_t>(table + i * 8), swapped);
        const std::uint64_t offset = word(static_cast<std::size_t>(table + i * 8 + 4), swapped);
        if (offset + length > bytes.size()) {
            return false;
        }
        out = bytes.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
        return true;
    };
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string_view original;
        std::string_view translation;
        if (!text(originals, i, original) || !text(translations, i, translation)) {
            texts_.clear();
            return false;
        }
        if (original.empty()) {
            // The header: only its plural rule matters here.
            const std::size_t rule = translation.find("plural=");
            if (rule != std::string_view::npos) {
                const std::string_view expression =
                    translation.substr(rule + 7, translation.find(';', rule) - rule - 7);
                plural_ = expression.find("n > 1") != std::string_view::npos ||
                                  expression.find("n>1") != std::string_view::npos
                              ? Plural::ZeroOneOther
                          : expression == "0" ? Plural::Single
                                              : Plural::OneOther;
            }
            continue;
        }
        // A plural's original is its singular and its plural apart by '\0': found by the singular.
        texts_.emplace(std::string(original.substr(0, original.find('\0'))), std::string(translation));
    }
    return true;
}

const char* MoCatalogue::Find(std::string_view english) const {
    const auto found = texts_.find(std::string(english));
    return found == texts_.end() || found->second.empty() ? nullptr : found->second.c_str();
}

const char* MoCatalogue::FindCount(std::string_view one, long long count) const {
    const auto found = texts_.find(std::string(one));
    if (found == texts_.end()) {
        return nullptr;
    }
    const std::size_t form = plural_ == Plural::Single         ? 0
                             : plural_ == Plural::ZeroOneOther ? (count > 1 ? 1 : 0)
                                                               : (count != 1 ? 1 : 0);
    std::size_t start = 0;
    for (std::size_t i = 0; i < form; ++i) {
        const std::size_t end = found->second.find('\0', start);
        if (end == std::string::npos) {
            return nullptr;
        }
        start = end + 1;
    }
    return found->second.c_str() + start;
}

}  // namespace platform
