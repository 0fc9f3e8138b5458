// A pack's level names, read beside it.
#include "level/pack_names.h"

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "level/level_pack.h"
#include "platform/files.h"

namespace {

// Enough for any pack's names; a longer file is a mistake, and what fits is used.
constexpr std::size_t NAMES_FILE_LIMIT = 256u << 10;
constexpr std::size_t NAME_LENGTH = 48;

std::string WithoutTxt(const std::string& path) {
    constexpr std::string_view txt = ".txt";
    if (path.size() > txt.size() && path.compare(path.size() - txt.size(), txt.size(), txt) == 0) {
        return path.substr(0, path.size() - txt.size());
    }
    return path;
}

// The name as a screen can show it: whole UTF-8 characters only, none below a space, cut to a length.
std::string CleanName(std::string_view text) {
    std::string name;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        bool whole = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (!whole) {
            ++i;  // a stray byte
            continue;
        }
        if ((lead >= 0x20 && lead != 0x7F) || length > 1) {
            if (name.size() + length > NAME_LENGTH) {
                break;
            }
            name.append(text.substr(i, length));
        }
        i += length;
    }
    return name;
}

}  // namespace

std::string PackNamesPath(const std::string& packPath) {
    return WithoutTxt(packPath) + ".names";
}

std::string PackLockPath(const std::string& packPath) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::weakly_canonical(packPath, error);
    return (error ? packPath : real.string()) + ".lock";
}

std::vector<std::string> ReadPackNames(const std::string& packPath) {
    std::string bytes;
    std::string error;
    if (!platform::ReadRegularFile(PackNamesPath(packPath), NAMES_FILE_LIMIT, bytes, error)) {
        return {};
    }
    std::vector<std::string> names;
    for (std::size_t at = 0; at < bytes.size();) {
        const LineSpan line = LineAt(bytes, at, true);
        names.push_back(CleanName(line.text));
        at = static_cast<std::size_t>(line.text.data() - bytes.data()) + line.text.size() + line.end.size();
        if (line.end.empty()) {
            break;
        }
    }
    return names;
}

std::string PackTitle(const std::string& packPath) {
    const std::string stem = WithoutTxt(packPath);
    const std::size_t slash = stem.find_last_of('/');
    return slash == std::string::npos ? stem : stem.substr(slash + 1);
}
