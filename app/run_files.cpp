// Refusing a command line whose outputs name its inputs or each other.
#include "app/run_files.h"

#include "platform/file_identity.h"

// Checks every pair once, since j starts past i. Two files only read may be the same one, so a
// pair counts only when either is written. The first clash found is returned, and fewer than two
// files never clash.
std::string SameFileProblem(const std::vector<NamedFile>& files) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            const NamedFile& a = files[i];
            const NamedFile& b = files[j];
            if ((a.written || b.written) && platform::SameFile(a.path, b.path)) {
                return a.option + " and " + b.option + " name the same file (" + b.path + "): " +
                       (a.written && b.written ? "two outputs would write over each other"
                                               : "the run would write over what it reads");
            }
        }
    }
    return {};
}
