// Refusing a command line whose outputs name its inputs, each other or what the game keeps.
#include "app/run_files.h"

#include "platform/file_identity.h"

namespace {

// Why output may not be written where it is, against one file or folder named besides it.
std::string Clash(const NamedFile& output, const NamedFile& other) {
    if (other.folder) {
        return platform::InsideFolder(output.path, other.path)
                   ? output.option + " (" + output.path + ") would write into " + other.option + " (" +
                         other.path + "), a folder the game keeps"
                   : std::string();
    }
    return platform::SameFile(output.path, other.path)
               ? output.option + " (" + output.path + ") would write over " + other.option + " (" +
                     other.path + "), a file the game keeps"
               : std::string();
}

}  // namespace

std::string SameFileProblem(const std::vector<NamedFile>& files) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            const NamedFile& a = files[i];
            const NamedFile& b = files[j];
            if (!a.written && !b.written) {
                continue;
            }
            if (a.kept || a.folder || b.kept || b.folder) {
                if (std::string clash = a.written ? Clash(a, b) : Clash(b, a); !clash.empty()) {
                    return clash;
                }
            } else if (platform::SameFile(a.path, b.path)) {
                return a.option + " and " + b.option + " name the same file (" + b.path + "): " +
                       (a.written && b.written ? "two outputs would write over each other"
                                               : "the run would write over what it reads");
            }
        }
    }
    return {};
}
