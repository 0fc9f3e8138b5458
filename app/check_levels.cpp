// The level checker of the command line.
#include "app/check_levels.h"

#include <vector>

#include "level/map_file.h"

int CheckLevelFile(const std::string& path, std::FILE* out) {
    std::string text;
    std::string error;
    if (!ReadMapFile(path, text, error)) {
        std::fprintf(out, "%s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    const std::vector<LevelProblem> problems = CheckLevels(text);
    for (const LevelProblem& problem : problems) {
        std::fprintf(out, "%s: %s\n", path.c_str(), DescribeProblem(problem).c_str());
    }
    const int levels = CountLevels(text);
    const char* plural = levels == 1 ? "" : "s";
    if (problems.empty()) {
        std::fprintf(out, "%s: %d level%s, all sound\n", path.c_str(), levels, plural);
        return 0;
    }
    std::fprintf(out, "%s: %zu problem%s in %d level%s\n", path.c_str(), problems.size(),
                 problems.size() == 1 ? "" : "s", levels, plural);
    return 1;
}
