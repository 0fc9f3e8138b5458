// Writing a run's file pass by pass.
#include "game/pass_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

bool PassWriter::Open(const std::string& path, std::string& error) {
    file_.reset(path == "-" ? stdout : std::fopen(path.c_str(), "w"));
    if (file_ == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    path_ = path;
    return true;
}

void PassWriter::Fail() {
    if (failure_.empty()) {
        failure_ = errno != 0 ? std::strerror(errno) : "write failed";
    }
    // What a full disk let through of the pass under way is cut off: the file holds whole passes,
    // and the provisional line after them again where it still fits.
    if (file_ != nullptr && keptBytes_ >= 0) {
        const int fd = ::fileno(file_.get());
        if (::ftruncate(fd, keptBytes_) == 0 && !provisionalText_.empty()) {
            [[maybe_unused]] const ssize_t ignored =
                ::pwrite(fd, provisionalText_.data(), provisionalText_.size(), keptBytes_);
        }
    }
    file_.reset();
}

void PassWriter::Write(const std::string& text) {
    if (file_ == nullptr) {
        return;
    }
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size()) {
        Fail();
        return;
    }
    written_ = true;
}

void PassWriter::WriteProvisional(const std::string& text) {
    if (file_ == nullptr) {
        return;
    }
    EndPass();
    const long at = std::ftell(file_.get());
    if (at < 0 || file_.get() == stdout) {
        return;
    }
    Write(text);
    EndPass();
    if (file_ != nullptr && std::fseek(file_.get(), at, SEEK_SET) != 0) {
        Fail();
    }
    provisional_ = true;
    provisionalText_ = text;
    keptBytes_ = at;
}

void PassWriter::EndPass(std::int64_t pass) {
    if (file_ == nullptr) {
        return;
    }
    errno = 0;
    if (written_ && std::fflush(file_.get()) != 0) {
        Fail();
        return;
    }
    // A line written since covers the provisional one.
    if (written_) {
        provisionalText_.clear();
    }
    written_ = false;
    lastPass_ = pass >= 0 ? pass : lastPass_;
    keptBytes_ = file_.get() == stdout ? -1 : std::ftell(file_.get());
}

void PassWriter::Close() {
    EndPass();
    if (file_ != nullptr && provisional_) {
        const long at = std::ftell(file_.get());
        errno = 0;
        if (at < 0 || ::ftruncate(::fileno(file_.get()), at) != 0) {
            Fail();
        }
    }
    if (file_ != nullptr) {
        errno = 0;
        std::FILE* const file = file_.release();
        if ((file == stdout ? std::fflush(file) : std::fclose(file)) != 0 && failure_.empty()) {
            failure_ = errno != 0 ? std::strerror(errno) : "close failed";
        }
    }
}
