// Recording a run as a replay script.
#include "app/recorder.h"

#include <cerrno>
#include <cstring>

#include "app/game_keys.h"

bool PassWriter::Open(const std::string& path, std::string& error) {
    // Standard output may sit in file_ like any other file because Closer leaves it open.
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

void PassWriter::EndPass() {
    if (file_ == nullptr || !written_) {
        return;
    }
    errno = 0;
    if (std::fflush(file_.get()) != 0) {
        Fail();
    }
    written_ = false;
}

void PassWriter::Close() {
    EndPass();
    if (file_ != nullptr) {
        errno = 0;
        std::FILE* const file = file_.release();
        if ((file == stdout ? std::fflush(file) : std::fclose(file)) != 0 && failure_.empty()) {
            failure_ = errno != 0 ? std::strerror(errno) : "close failed";
        }
    }
}

bool Recorder::Open(const std::string& path, const std::string& header, std::string& error) {
    if (!out.Open(path, error)) {
        return false;
    }
    out.Write(header);
    out.EndPass();
    return true;
}

void Recorder::Pass(std::int64_t frame, const KeySet& keys, const std::optional<platform::Click>& click) {
    const std::string at = std::to_string(frame) + " ";
    for (const GameKey& key : GAME_KEYS) {
        const bool down = keys.Has(key.code);
        if (down != held_.Has(key.code)) {
            out.Write(at + (down ? "down " : "up ") + key.name + "\n");
            held_.Set(key.code, down);
        }
    }
    if (click) {
        out.Write(at + "click " + std::to_string(click->x) + " " + std::to_string(click->y) + "\n");
    }
    out.EndPass();
}

void Recorder::End(std::int64_t frame) {
    out.Write(std::to_string(frame) + " end\n");
    out.Close();
}
