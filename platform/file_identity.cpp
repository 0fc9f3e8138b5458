// Telling whether two names are one file.
#include "platform/file_identity.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

std::filesystem::path Resolved(const std::string& name) {
    std::error_code error;
    std::filesystem::path path =
        std::filesystem::weakly_canonical(std::filesystem::absolute(name, error), error);
    return error ? std::filesystem::absolute(name, error).lexically_normal() : path;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty() || a == "-" || b == "-") {
        return false;
    }
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0) {
        // Two outputs to /dev/null, or a terminal, lose nothing: only files hold what could be lost.
        const bool files = S_ISREG(first.st_mode) && S_ISREG(second.st_mode);
        return files && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    }
    return Resolved(a) == Resolved(b);
}

bool InsideFolder(const std::string& name, const std::string& folder) {
    if (name.empty() || name == "-" || folder.empty()) {
        return false;
    }
    const std::filesystem::path file = Resolved(name);
    std::filesystem::path within = Resolved(folder);
    if (within.has_parent_path() && within.filename().empty()) {
        within = within.parent_path();  // "runs/" is "runs"
    }
    return std::mismatch(within.begin(), within.end(), file.begin(), file.end()).first == within.end();
}

}  // namespace platform
