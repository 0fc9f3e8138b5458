// The level checker of the command line.
#include "app/check_levels.h"

#include <vector>

#include "level/map_file.h"
#include "ui/counted.h"

int CheckLevelFile(const std::string& path, std::FILE* out) {
    LevelPack pack;
    std::string error;
    if (!ReadLevelPack(path, pack, error)) {
        std::fprintf(out, "%s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    const std::vector<LevelProblem> problems = CheckLevels(pack);
    for (const LevelProblem& problem : problems) {
        std::fprintf(out, "%s: %s\n", path.c_str(), DescribeProblem(problem).c_str());
    }
    const std::string levels = Counted(pack.Count(), "level");
    if (problems.empty()) {
        std::fprintf(out, "%s: %s, all sound\n", path.c_str(), levels.c_str());
        return 0;
    }
    std::fprintf(out, "%s: %s in %s\n", path.c_str(),
                 Counted(static_cast<long long>(problems.size()), "problem").c_str(), levels.c_str());
    return 1;
}
