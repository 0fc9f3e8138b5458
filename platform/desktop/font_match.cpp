// Finding a face's file through fontconfig, which stands in a similar face for one not installed,
// and keeping what it found: starting fontconfig costs more than the rest of opening a font, so
// the file it matched is kept in the player's cache folder and used again while it stands as it did.
#include "platform/common/font_match.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/sdl_owners.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace platform {

namespace {

using PatternPtr = std::unique_ptr<FcPattern, FreedBy<FcPatternDestroy>>;

// Far more than the few faces the game asks for; a longer file is no cache of the game's.
constexpr std::size_t kMostCacheBytes = std::size_t{64} * 1024;

// The file of the installed face that best matches the name (fontconfig stands in a similar one).
std::string AskFontconfig(const std::string& face, bool bold) {
    const std::string name = face + (bold ? ":bold" : ":regular") + ":roman:scalable=true";
    const PatternPtr pattern(FcInit() == FcTrue ? FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()))
                                                : nullptr);
    if (!pattern) {
        return {};
    }
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* path = nullptr;  // belongs to the match
    std::string file;
    if (match && FcPatternGetString(match.get(), FC_FILE, 0, &path) == FcResultMatch) {
        file = reinterpret_cast<const char*>(path);
    }
    return file;
}

// $XDG_CACHE_HOME, else ~/.cache; empty when neither can be told (a relative one counts for nothing,
// as the base directory rules say).
std::string CacheHome() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') {
        return cache;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.cache";
    }
    return {};
}

// What a file or folder is now, to tell later whether it changed: its kind, size and modification
// time; "-" for nothing there.
std::string StampOf(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) {
        return "-";
    }
    return std::to_string(info.st_mode & S_IFMT) + ":" + std::to_string(info.st_size) + ":" +
           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

// fontconfig's own caches, the system's and the player's, as they stand: a font installed or taken
// away makes them written anew, and with them what a face matches may change.
std::string FontconfigStamp(const std::string& cacheHome) {
    return StampOf("/var/cache/fontconfig") + " " +
           StampOf(cacheHome.empty() ? "" : cacheHome + "/fontconfig");
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

bool Plain(std::string_view text) {
    return text.find_first_of("\t\n") == std::string_view::npos;
}

}  // namespace

// Each line of the cache: the face, bold or regular, fontconfig's caches and the file as they stood
// when fontconfig matched it, then the file. A line that no longer holds is asked again, and the
// answer written over it; the lines of other faces are kept.
std::string MatchFontFile(const std::string& face, bool bold) {
    const std::string key = face + (bold ? "\tbold" : "\tregular");
    const std::string cacheHome = CacheHome();
    const std::string cache = cacheHome.empty() ? std::string() : cacheHome + "/driftle/fonts";
    std::string kept;  // the other faces' lines
    std::string text;
    std::string error;
    if (!cache.empty() && ReadRegularFile(cache, kMostCacheBytes, text, error)) {
        const std::string fontconfig = FontconfigStamp(cacheHome);
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const std::string_view line = std::string_view(text).substr(start, end - start);
            start = end + 1;
            const std::vector<std::string_view> fields = Fields(line);
            if (fields.size() != 5) {
                continue;
            }
            if (std::string(fields[0]) + "\t" + std::string(fields[1]) != key) {
                kept += std::string(line) + "\n";
                continue;
            }
            const std::string file(fields[4]);
            if (fields[2] == fontconfig && !file.empty() && file[0] == '/' && fields[3] == StampOf(file)) {
                return file;
            }
        }
    }
    const std::string file = AskFontconfig(face, bold);
    if (cache.empty() || file.empty() || !Plain(face) || !Plain(file)) {
        return file;
    }
    // fontconfig may have written its cache as it answered: stamped as it stands after.
    const std::string line =
        key + "\t" + FontconfigStamp(cacheHome) + "\t" + StampOf(file) + "\t" + file + "\n";
    // A cache that cannot be written costs the next start-up the same again, nothing more.
    if (MakeFolders(cacheHome + "/driftle", 0700, error)) {
        WriteFileAtomically(cache, kept + line, error);
    }
    return file;
}

}  // namespace platform
