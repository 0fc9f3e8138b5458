// Folders made with their parents, and files moved aside under a name of their own.
#include "platform/folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// So many files set aside under one name means something keeps making them: stop there.
constexpr int kMostAside = 1000;

// Gives the file at from the name to when nothing has it: EEXIST in errno when something has. A
// file system that cannot rename that way gets a second name and loses the first, which no other
// file can come between either.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
#endif
    if (::link(from.c_str(), to.c_str()) != 0) {
        // Where files have one name only (the browser's storage): a plain rename once no file has
        // that name, which only this game writes there.
        if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP) {
            return false;
        }
        struct stat info {};
        if (::lstat(to.c_str(), &info) == 0) {
            errno = EEXIST;
            return false;
        }
        return ::rename(from.c_str(), to.c_str()) == 0;
    }
    if (::unlink(from.c_str()) != 0) {
        const int why = errno;
        ::unlink(to.c_str());
        errno = why;
        return false;
    }
    return true;
}

}  // namespace

bool MakeFolders(const std::string& folder, unsigned mode, std::string& error) {
    if (folder.empty()) {
        error = "no folder was named";
        return false;
    }
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        // A folder that is already there may refuse a new one for other reasons first (a read-only
        // file system, a parent the player may not write in): what counts is that it is there.
        if (part.back() != '/' && ::mkdir(part.c_str(), static_cast<mode_t>(mode)) != 0) {
            const int why = errno;
            if (!IsFolder(part)) {
                error = "cannot make the folder " + part + " (" +
                        std::strerror(why == EEXIST ? ENOTDIR : why) + ")";
                return false;
            }
        }
        if (end == std::string::npos) {
            return true;
        }
    }
}

bool MoveAside(const std::string& path, const std::string& suffix, std::string& where, std::string& error) {
    for (int number = 1; number <= kMostAside; ++number) {
        where = path + suffix + (number == 1 ? "" : "-" + std::to_string(number));
        if (RenameWithoutReplacing(path, where)) {
            return true;
        }
        if (errno != EEXIST) {
            error = "cannot be moved to " + where + " (" + std::strerror(errno) + ")";
            return false;
        }
    }
    error = "cannot be moved aside: " + path + suffix + " and " + std::to_string(kMostAside - 1) +
            " more like it are all taken";
    where.clear();
    return false;
}

}  // namespace platform
