// Finding the packs: folders read in a fixed order, files sorted by name, each file listed once;
// counting and reading each.
#include "progress/pack_catalog.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "game/asset_directory.h"
#include "level/level_count.h"
#include "level/map_limits.h"
#include "level/pack_names.h"
#include "platform/files.h"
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

// The pack called as its names file says, or as it was listed when that gives no title.
void Name(PackEntry& pack, const PackNames& names) {
    pack.name = names.title.empty() ? pack.listedName : names.title;
    pack.author = names.author;
}

}  // namespace

PackEntry ListedPack(const std::string& path, const std::string& name) {
    PackEntry pack;
    pack.path = path;
    pack.listedName = name.empty() ? PackTitle(path) : name;
    if (!pack.listedName.empty() && pack.listedName[0] >= 'a' && pack.listedName[0] <= 'z') {
        pack.listedName[0] = static_cast<char>(pack.listedName[0] - 'a' + 'A');  // "more.txt" is "More"
    }
    pack.name = pack.listedName;
    return pack;
}

std::size_t CountPack(PackEntry& pack) {
    LevelCounter counter;
    std::string error;
    const bool read = platform::ReadRegularFileInPieces(
        pack.path, [&counter](std::string_view piece) { return counter.Take(piece); }, error);
    pack.known = PackEntry::Known::Counted;
    pack.levels = read ? counter.Levels() : 0;
    pack.problem = !read ? error : pack.levels == 0 ? "has no levels" : "";
    Name(pack, ReadPackTitle(pack.path));
    return counter.Taken();
}

void ReadPack(PackEntry& pack) {
    std::string bytes;
    std::string error;
    const bool read = platform::ReadRegularFile(pack.path, MAP_FILE_LIMIT, bytes, error);
    pack.known = PackEntry::Known::Read;
    pack.levels = read ? CountPackLevels(bytes) : 0;
    pack.problem = !read ? error : pack.levels == 0 ? "has no levels" : "";
    pack.key = pack.problem.empty() ? PackKey(bytes) : std::string();
    PackNames names = ReadPackNames(pack.path);
    pack.levelNames = pack.problem.empty() ? std::move(names.levels) : std::vector<std::string>{};
    pack.levelTargets = pack.problem.empty() ? std::move(names.targets) : std::vector<MedalTargets>{};
    Name(pack, names);
}

bool DescribePack(const std::string& path, const std::string& name, PackEntry& pack, std::string& error) {
    PackEntry described = ListedPack(path, name);
    ReadPack(described);
    if (!described.problem.empty()) {
        error = described.problem;
        return false;
    }
    pack = std::move(described);
    return true;
}

std::string TitleAndAuthor(const PackEntry& pack) {
    return pack.author.empty() || pack.name.empty() ? pack.name : pack.name + " by " + pack.author;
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
    std::unordered_set<std::string> seen;
    for (const auto& [path, name] : candidates) {
        if (seen.insert(Identity(path)).second) {
            packs.push_back(ListedPack(path, name));
        }
    }
    return packs;
}
