// Reading and writing settings.ini.
#include "settings/settings_file.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/translate.h"

namespace {

namespace fs = std::filesystem;

// Far more than any settings file written by the game.
constexpr std::size_t kLimit = std::size_t{64} * 1024;
// How many files put aside are looked past before a save gives up.
constexpr int kAsideNames = 100;

std::string AsideName(const std::string& path, int number) {
    return path + ".damaged" + (number > 1 ? "." + std::to_string(number) : "");
}

// A second name for the file at path, free before: a hard link, else a copy, neither ever made over
// an existing file.
bool KeepAside(const std::string& path, std::string& aside, std::string& error) {
    for (int number = 1; number <= kAsideNames; ++number) {
        const std::string name = AsideName(path, number);
        std::error_code code;
        if (fs::exists(fs::symlink_status(name, code))) {
            continue;
        }
        // A link's own second name would follow the link to the new file written through it.
        if (!fs::is_symlink(fs::symlink_status(path, code))) {
            fs::create_hard_link(path, name, code);
        } else {
            code = std::make_error_code(std::errc::operation_not_supported);
        }
        if (code && code != std::errc::file_exists) {
            code.clear();
            fs::copy_file(path, name, fs::copy_options::none, code);
        }
        if (!code) {
            aside = name;
            return true;
        }
        if (code != std::errc::file_exists) {
            error = platform::Fill(platform::Tr("cannot keep the damaged {1} aside as {2} ({3})"),
                                   {path, name, code.message()});
            return false;
        }
    }
    error =
        platform::Fill(platform::Tr("cannot keep the damaged {1} aside: {2} to .damaged.{3} are all taken"),
                       {path, AsideName(path, 1), std::to_string(kAsideNames)});
    return false;
}

}  // namespace

std::string DefaultSettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        return (fs::path(config) / "driftle" / "settings.ini").string();
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return (fs::path(home) / ".config" / "driftle" / "settings.ini").string();
    }
    return {};
}

void SettingsFile::Load(std::string& warning) {
    saved = Settings();
    damaged_ = false;
    unreadable_ = false;
    warning.clear();
    if (path.empty()) {
        return;
    }
    std::string text;
    std::string error;
    bool cut = false;
    platform::FileStamp stamp;
    if (!platform::ReadRegularFile(path, kLimit, text, error, cut, &stamp)) {
        if (stamp.exists) {
            unreadable_ = true;
            warning = path + " " + error + ": the settings are the defaults, and it is not written over";
        }
        return;
    }
    if (cut) {
        error = platform::Fill(platform::Tr("is longer than {1} KiB"), {std::to_string(kLimit / 1024)});
    } else if (Settings read; ReadSettings(text, read, error, &warning)) {
        saved = read;
        if (!warning.empty()) {
            warning = path + ": " + warning;
        }
        return;
    }
    damaged_ = true;
    warning =
        path + ": " + error + ": the settings are the defaults, and the file is kept aside at the next save";
}

bool SettingsFile::Save(std::string& error) {
    if (path.empty()) {
        error =
            platform::Tr("there is no folder for the settings (neither $XDG_CONFIG_HOME nor $HOME is set)");
        return false;
    }
    if (unreadable_) {
        error = platform::Fill(platform::Tr("{1} could not be read at start-up, so it is not written over"),
                               {path});
        return false;
    }
    std::error_code code;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, code);
        if (code) {
            error = platform::Fill(platform::Tr("cannot make the folder {1} ({2})"),
                                   {folder.string(), code.message()});
            return false;
        }
    }
    // Two games keeping aside one damaged file, or one writing as the other keeps it aside, could
    // lose it. Past the wait nothing is written: better the player's change unsaved, and told,
    // than a game frozen behind another.
    const platform::FileLock lock(path + ".lock", lockWait);
    if (!lock.Held()) {
        error = platform::Fill(platform::Tr("cannot write {1}: its lock {1}.lock {2}"), {path, lock.Error()});
        return false;
    }
    if (damaged_ && fs::exists(fs::symlink_status(path, code))) {
        if (!KeepAside(path, keptAside, error)) {
            return false;
        }
        damaged_ = false;  // its bytes are safe: a failed write below need not keep another copy
    }
    if (!platform::WriteFileAtomically(path, SettingsText(saved), error)) {
        error = platform::Fill(platform::Tr("cannot write {1}: {2}"), {path, error});
        return false;
    }
    damaged_ = false;
    return true;
}
