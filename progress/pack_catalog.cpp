// Finding the packs: folders read in a fixed order, files sorted by name, each file listed once.
#include "progress/pack_catalog.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "game/asset_directory.h"
#include "level/map_file.h"
#include "level/map_limits.h"
#include "level/pack_names.h"
#include "progress/profile.h"

namespace {

// The ".txt" files of folder, by name; none when it cannot be read.
std::vector<std::string> PackFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() == ".txt" && it->is_regular_file(error)) {
            files.push_back(path.string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The same file under another name (a link, "./" in front) is listed once.
std::string Identity(const std::string& path) {
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical.string();
}

}  // namespace

bool DescribePack(const std::string& path, const std::string& name, PackEntry& pack, std::string& error) {
    LevelPack levels;
    if (!ReadLevelPack(path, levels, error)) {
        return false;
    }
    pack.levels = std::min(levels.Count(), MAX_LEVELS);
    if (pack.levels == 0) {
        error = "has no levels";
        return false;
    }
    pack.path = path;
    pack.name = name.empty() ? PackTitle(path) : name;
    if (!pack.name.empty() && pack.name[0] >= 'a' && pack.name[0] <= 'z') {
        pack.name[0] = static_cast<char>(pack.name[0] - 'a' + 'A');  // "more.txt" is the pack "More"
    }
    pack.key = PackKey(levels.Bytes());
    pack.levelNames = ReadPackNames(path);
    return true;
}

std::vector<PackEntry> FindPacks(const std::string& dataFolder, const std::string& mapsFile) {
    std::vector<std::pair<std::string, std::string>> candidates{{DefaultMapsPath(), OWN_PACK_NAME}};
    for (const std::string& file : PackFilesIn(AssetPath("packs"))) {
        candidates.emplace_back(file, "");
    }
    if (!dataFolder.empty()) {
        for (const std::string& file : PackFilesIn(dataFolder + "/packs")) {
            candidates.emplace_back(file, "");
        }
    }
    if (!mapsFile.empty()) {
        candidates.emplace_back(mapsFile, "");
    }
    std::vector<PackEntry> packs;
    std::vector<std::string> seen;
    for (const auto& [path, name] : candidates) {
        const std::string identity = Identity(path);
        if (std::find(seen.begin(), seen.end(), identity) != seen.end()) {
            continue;
        }
        seen.push_back(identity);
        PackEntry pack;
        std::string error;
        if (DescribePack(path, name, pack, error)) {
            packs.push_back(std::move(pack));
        }
    }
    return packs;
}
