// The level checker of the command line.
#include "app/check_levels.h"

#include <vector>

#include "level/map_file.h"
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
