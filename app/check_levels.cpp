// The level checker of the command line.
#include "app/check_levels.h"

#include <vector>

#include "level/level_code.h"
#include "level/map_file.h"
#include "level/pack_names.h"
#include "platform/translate.h"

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
        const std::string said = DescribeProblem(problem);
        std::fprintf(
            out, "%s: %s\n", path.c_str(),
            problem.warning ? platform::Fill(platform::Tr("warning: {1}"), {said}).c_str() : said.c_str());
        ++(problem.warning ? warnings : errors);
    }
    // Medal targets the names file beside it cannot give leave the levels as they are: warnings.
    const std::string namesPath = PackNamesPath(path);
    for (const std::string& problem : ReadPackNames(path).problems) {
        std::fprintf(out, "%s: warning: %s\n", namesPath.c_str(), problem.c_str());
        ++warnings;
    }
    // Warnings leave the levels playable: they are said, and the status stays 0.
    const std::string levels = platform::Fill(platform::TrCount("{1} level", "{1} levels", pack.Count()),
                                              {std::to_string(pack.Count())});
    const std::string warned =
        warnings == 0 ? ""
                      : platform::Fill(platform::TrCount(", {1} warning", ", {1} warnings", warnings),
                                       {std::to_string(warnings)});
    if (errors == 0) {
        std::fprintf(out, "%s: %s\n", path.c_str(),
                     platform::Fill(platform::Tr("{1}, all sound{2}"), {levels, warned}).c_str());
        return 0;
    }
    std::fprintf(out, "%s: %s\n", path.c_str(),
                 platform::Fill(platform::TrCount("{1} problem{2} in {3}", "{1} problems{2} in {3}", errors),
                                {std::to_string(errors), warned, levels})
                     .c_str());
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
