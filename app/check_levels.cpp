// The level checker of the command line.
#include "app/check_levels.h"

#include <vector>

#include "level/level_code.h"
#include "level/map_file.h"
#include "level/pack_names.h"
#include "platform/translate.h"
#include "ui/counted.h"

int CheckLevelFile(const std::string& path, std::FILE* out) {
    LevelPack pack;
    std::string error;
    if (!ReadLevelPack(path, pack, error)) {
        std::fprintf(out, "%s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    long long errors = 0;
    long long warnings = 0;
    for (const LevelProblem& problem : CheckLevelsAndWarnings(pack)) {
        std::fprintf(out, "%s: %s%s\n", path.c_str(), problem.warning ? "warning: " : "",
                     DescribeProblem(problem).c_str());
        ++(problem.warning ? warnings : errors);
    }
    // Medal targets the names file beside it cannot give leave the levels as they are: warnings.
    const std::string namesPath = PackNamesPath(path);
    for (const std::string& problem : ReadPackNames(path).problems) {
        std::fprintf(out, "%s: warning: %s\n", namesPath.c_str(), problem.c_str());
        ++warnings;
    }
    // Warnings leave the levels playable: they are said, and the status stays 0.
    const std::string levels = Counted(pack.Count(), "level");
    const std::string warned = warnings == 0 ? "" : ", " + Counted(warnings, "warning");
    if (errors == 0) {
        std::fprintf(out, "%s: %s, all sound%s\n", path.c_str(), levels.c_str(), warned.c_str());
        return 0;
    }
    std::fprintf(out, "%s: %s%s in %s\n", path.c_str(), Counted(errors, "problem").c_str(), warned.c_str(),
                 levels.c_str());
    return 1;
}

int PrintLevelCode(const std::string& path, long number, std::FILE* out) {
    LevelPack pack;
    std::string error;
    if (!ReadLevelPack(path, pack, error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    if (number < 1 || number > pack.Count()) {
        std::fprintf(stderr, "%s: %s %s\n", path.c_str(), platform::Tr("has no level"),
                     std::to_string(number).c_str());
        return 1;
    }
    const int index = static_cast<int>(number - 1);
    const PackNames names = ReadPackNames(path);
    const std::string name = static_cast<std::size_t>(index) < names.levels.size()
                                 ? names.levels[static_cast<std::size_t>(index)]
                                 : "";
    std::string code;
    if (!LevelCodeOf(pack, index, name, code, error)) {
        std::fprintf(stderr, "%s: level %d: %s\n", path.c_str(), index + 1, error.c_str());
        return 1;
    }
    std::fprintf(out, "%s\n", code.c_str());
    return 0;
}
