// The file routines under what a player's folder may hold: links of every kind, a loop of links,
// files of other modes and owners, read-only files and folders, stamps that tell a change, and files
// held that tell one without being read.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "level/map_file.h"
#include "platform/file_identity.h"
#include "platform/files.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::SetModified;
using testing_support::WaitForTheClockToPass;
using testing_support::WriteInPlace;
using testing_support::WriteTempFile;

// An empty folder of its own for each use.
fs::path FreshFolder(const std::string& name) {
    // The marker file is written to learn the folder's full path. The folder is then deleted with
    // anything an earlier run left in it, and made again empty.
    const fs::path folder = fs::path(WriteTempFile("files/" + name + "/.made", "")).parent_path();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    // The iterator doesn't follow links to folders by default, so links are listed under their own
    // names. Folders are listed too, as in "b" and "b/pack.txt".
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.insert(entry.path().lexically_relative(folder).string());
    }
    return names;
}

void Link(const fs::path& link, const std::string& target) {
    fs::create_directories(link.parent_path());
    // The target is stored as given and needn't exist; a relative one is later resolved from the
    // folder that holds the link.
    fs::create_symlink(target, link);
}

TEST(WriteFileAtomically, KeepsEveryLinkALinkAndWritesTheFileAtTheirEnd) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;  // in the case's folder
        std::string written;                        // the name written, from the folder
        std::string file;                           // the file that must hold the bytes; empty: none
        std::vector<std::string> links;             // what must still be links afterwards
    };
    const Case cases[] = {
        {"a plain file",
         [](const fs::path& f) { std::ofstream(f / "pack.txt") << "old"; },
         "pack.txt",
         "pack.txt",
         {}},
        {"a link to a file beside it",
         [](const fs::path& f) {
             std::ofstream(f / "pack.txt") << "old";
             Link(f / "link.txt", "pack.txt");
         },
         "link.txt",
         "pack.txt",
         {"link.txt"}},
        {"a link to a link in another folder, each relative to its own folder",
         [](const fs::path& f) {
             fs::create_directories(f / "b");
             std::ofstream(f / "b" / "pack.txt") << "old";
             Link(f / "b" / "inner.txt", "pack.txt");
             // From a, "../b/inner.txt" leads to b/inner.txt, whose "pack.txt" then means
             // b/pack.txt. Resolving that second step from a would make a/pack.txt, which the
             // check of the entries would catch.
             Link(f / "a" / "outer.txt", "../b/inner.txt");
         },
         "a/outer.txt",
         "b/pack.txt",
         {"a/outer.txt", "b/inner.txt"}},
        {"a link that leads nowhere yet: its target is made",
         [](const fs::path& f) { Link(f / "link.txt", "new.txt"); },
         "link.txt",
         "new.txt",
         {"link.txt"}},
        {"an absolute link to a file not made yet",
         [](const fs::path& f) {
             fs::create_directories(f / "far");
             Link(f / "link.txt", (f / "far" / "new.txt").string());
         },
         "link.txt",
         "far/new.txt",
         {"link.txt"}},
        {"two links that lead to each other",
         [](const fs::path& f) {
             Link(f / "a.txt", "b.txt");
             Link(f / "b.txt", "a.txt");
         },
         "a.txt",
         "",
         {"a.txt", "b.txt"}},
        {"a link to itself",
         [](const fs::path& f) { Link(f / "self.txt", "self.txt"); },
         "self.txt",
         "",
         {"self.txt"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = FreshFolder("links/" + std::to_string(n++));
        c.make(folder);
        // Taken after the case is set up and before the write, so any difference later is the
        // writer's doing.
        const std::set<std::string> before = Entries(folder);
        const std::string path = (folder / c.written).string();
        std::string error;
        platform::FileStamp written;
        const bool saved = platform::WriteFileAtomically(path, "new", error, &written);
        // is_symlink looks at the link itself, so this fails if the writer replaced the link with
        // a plain file.
        for (const std::string& link : c.links) {
            EXPECT_TRUE(fs::is_symlink(folder / link)) << link;
        }
        if (c.file.empty()) {
            // Refused in the words the checker, start-up and the editor's opening use for it.
            EXPECT_FALSE(saved);
            EXPECT_EQ(error, "cannot be read (Too many levels of symbolic links)");
            std::string unused;
            std::string readError;
            EXPECT_FALSE(platform::ReadRegularFile(path, 10, unused, readError));
            EXPECT_EQ(readError, error);
            LevelPack pack;
            EXPECT_FALSE(ReadLevelPack(path, pack, readError));
            EXPECT_EQ(readError, error);
            EXPECT_EQ(Entries(folder), before) << "nothing is made";
            continue;
        }
        ASSERT_TRUE(saved) << error;
        EXPECT_FALSE(fs::is_symlink(folder / c.file));
        EXPECT_EQ(ReadAll((folder / c.file).string()), "new");
        // Inserting a name that is already there changes nothing, so one rule serves both kinds of
        // case: an old file adds no entry, while the dangling link goes from {link.txt} to
        // {link.txt, new.txt}.
        std::set<std::string> after = before;
        after.insert(c.file);
        EXPECT_EQ(Entries(folder), after) << "no temporary file is left, and nothing else is made";
        // The stamp is that of the file as it now is.
        std::string bytes;
        platform::FileStamp read;
        ASSERT_TRUE(platform::ReadRegularFile(path, 100, bytes, error, &read)) << error;
        EXPECT_TRUE(read.SameBytes(written));
        // SameBytes doesn't look at the modification time, so the time is compared on its own.
        EXPECT_EQ(read.modified, written.modified);
    }
}

// A device of the test's own where it may make one (as root: the twin of /dev/null), else /dev/null
// itself, which only root could replace.
std::string Device(const fs::path& folder) {
    const fs::path own = folder / "null";
    return ::mknod(own.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? own.string() : "/dev/null";
}

// A socket bound at path: it stays there once its descriptor is closed.
void MakeSocket(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path) << "the test's folder is too deep for a socket";
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int error = errno;
    ::close(fd);
    ASSERT_EQ(bound, 0) << std::strerror(error);
}

// A save goes to a regular file, or makes one, and never replaces a device, a FIFO or a socket:
// whoever else uses one would lose it (as root, /dev/null would become a WAV file).
TEST(WriteFileAtomically, WritesRegularFilesOnlyAndLeavesADeviceFifoOrSocketAsItWas) {
    struct Target {
        std::string written;  // the path saved to
        std::string end;      // what it leads to, which must keep its kind when refused
    };
    struct Case {
        const char* name;
        std::function<Target(const fs::path&)> make;  // in the case's folder
        std::string error;                            // empty: saved; {} stands for the end's path
    };
    const auto in = [](const fs::path& f, const char* name) { return (f / name).string(); };
    const Case cases[] = {
        {"a regular file",
         [&](const fs::path& f) {
             std::ofstream(f / "run.wav") << "old";
             return Target{in(f, "run.wav"), in(f, "run.wav")};
         },
         ""},
        {"a link to a regular file",
         [&](const fs::path& f) {
             std::ofstream(f / "run.wav") << "old";
             Link(f / "link.wav", "run.wav");
             return Target{in(f, "link.wav"), in(f, "run.wav")};
         },
         ""},
        {"a link to a device",
         [&](const fs::path& f) {
             const std::string device = Device(f);
             Link(f / "link.wav", device);
             return Target{in(f, "link.wav"), device};
         },
         "leads to {}, a character device, not a regular file"},
        {"a device",
         [&](const fs::path& f) {
             const std::string device = Device(f);
             return Target{device, device};
         },
         "is a character device, not a regular file"},
        {"a FIFO",
         [&](const fs::path& f) {
             EXPECT_EQ(::mkfifo((f / "fifo").c_str(), 0644), 0) << std::strerror(errno);
             return Target{in(f, "fifo"), in(f, "fifo")};
         },
         "is a FIFO, not a regular file"},
        {"a socket",
         [&](const fs::path& f) {
             MakeSocket(f / "sock");
             return Target{in(f, "sock"), in(f, "sock")};
         },
         "is a socket, not a regular file"},
        {"a missing folder",
         [&](const fs::path& f) {
             return Target{in(f, "none/run.wav"), in(f, "none/run.wav")};
         },
         "cannot write in {} (No such file or directory)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = FreshFolder("targets/" + std::to_string(n++));
        const Target target = c.make(folder);
        const fs::file_type kind = fs::symlink_status(target.end).type();
        const std::set<std::string> before = Entries(folder);
        std::string error;
        const bool saved = platform::WriteFileAtomically(target.written, "new", error);
        std::string asked;
        const bool allowed = platform::SavesARegularFile(target.written, asked);
        if (c.error.empty()) {
            ASSERT_TRUE(saved) << error;
            EXPECT_TRUE(allowed) << asked;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target.end)));
            EXPECT_EQ(ReadAll(target.written), "new");
            EXPECT_EQ(Entries(folder), before) << "no temporary file is left";
            continue;
        }
        std::string wanted = c.error;
        if (const std::size_t at = wanted.find("{}"); at != std::string::npos) {
            const std::string named = c.error.starts_with("cannot write in ")
                                          ? fs::path(target.end).parent_path().string()
                                          : target.end;
            wanted.replace(at, 2, named);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(error, wanted);
        EXPECT_EQ(fs::symlink_status(target.end).type(), kind) << target.end << " is what it was";
        EXPECT_EQ(Entries(folder), before) << "nothing is made";
        if (c.error.starts_with("cannot write in ")) {
            EXPECT_TRUE(allowed) << "a missing folder is the save's to tell";
        } else {
            EXPECT_FALSE(allowed);
            EXPECT_EQ(asked, wanted);
        }
    }
}

TEST(WriteFileAtomically, KeepsTheModeOwnerAndGroupOfTheFileItReplaces) {
    const bool root = ::geteuid() == 0;
    struct Case {
        mode_t mode;
        bool ownOther;  // owned by another user and group, which only root can give back
    };
    const Case cases[] = {{0600, false}, {0640, false}, {0444, false},
                          {0755, false}, {0640, true},  {04755, true}};
    for (const Case& c : cases) {
        // The mode is printed in decimal: 0640 appears as 416.
        SCOPED_TRACE(std::to_string(c.mode) + (c.ownOther ? ", another's" : ""));
        if (c.ownOther && !root) {
            continue;  // only root may give a file to another
        }
        // The same path serves each case, so the loop ends by setting the mode to 0644; after the
        // 0444 case an ordinary user couldn't write the file again.
        const std::string path = WriteTempFile("files/modes/pack.txt", "old");
        // Bare numbers are enough, since chown by root doesn't need an account with that id.
        const uid_t uid = c.ownOther ? 4242 : ::geteuid();
        const gid_t gid = c.ownOther ? 4343 : ::getegid();
        ASSERT_EQ(::chown(path.c_str(), uid, gid), 0);
        // The mode comes after the owner because a change of owner can clear the set-user-ID bit,
        // which the 04755 case needs.
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        std::string error;
        ASSERT_TRUE(platform::WriteFileAtomically(path, "new", error)) << error;
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // The mask drops the file type but keeps the set-user-ID bit; 0777 would reduce 04755 to
        // 0755 and fail the comparison.
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        EXPECT_EQ(info.st_uid, uid);
        EXPECT_EQ(info.st_gid, gid);
        EXPECT_EQ(ReadAll(path), "new");
        ::chmod(path.c_str(), 0644);
    }
    // A new file gets the mode asked for.
    const fs::path folder = FreshFolder("modes/new");
    std::string error;
    ASSERT_TRUE(platform::WriteFileAtomically((folder / "a").string(), "x", error, nullptr, 0600)) << error;
    // Equality with read and write for the owner means exactly 0600, with nothing for group or
    // others.
    EXPECT_EQ(fs::status(folder / "a").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// A file made a piece at a time leaves the file in its name as it was until it is committed, and
// as it was for good when it is abandoned, dropped or its write fails: only its temporary file
// beside it grows, and goes.
TEST(AtomicFileWriter, ThePathKeepsItsOldFileUntilTheCommitAndForGoodWithoutOne) {
    const struct {
        const char* name;
        std::function<bool(platform::AtomicFileWriter&, std::string&)> end;
        bool committed;
    } cases[] = {
        {"committed", [](platform::AtomicFileWriter& file, std::string& error) { return file.Commit(error); },
         true},
        {"abandoned",
         [](platform::AtomicFileWriter& file, std::string&) {
             file.Abandon();
             return false;
         },
         false},
        {"dropped", [](platform::AtomicFileWriter&, std::string&) { return false; }, false},
        {"a write refused",
         [](platform::AtomicFileWriter& file, std::string& error) {
             file.Abandon();
             return file.Append("more", error) || file.Commit(error);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = FreshFolder("pieces");
        const std::string path = (folder / "run.wav").string();
        std::ofstream(path) << "old";
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        std::string error;
        bool ended = false;
        {
            platform::AtomicFileWriter file;
            ASSERT_TRUE(file.Open(path, error)) << error;
            ASSERT_TRUE(file.Append("HEAD-", error) && file.Append("one,", error) &&
                        file.Append("two", error))
                << error;
            ASSERT_TRUE(file.WriteAt(0, "head", error)) << error;
            EXPECT_EQ(ReadAll(path), "old") << "written over before its commit";
            EXPECT_EQ(Entries(folder).size(), 2u) << "no temporary file beside it";
            ended = c.end(file, error);
        }
        EXPECT_EQ(ended, c.committed) << error;
        EXPECT_EQ(ReadAll(path), c.committed ? "head-one,two" : "old");
        EXPECT_EQ(Entries(folder), std::set<std::string>{"run.wav"});
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
            << "the mode it had";
    }
}

// A file read in pieces as its reader asks, never more than a piece at once, and again from its
// start; no folder is read.
TEST(PieceReader, ReadsAFileInPiecesAndAgainFromItsStart) {
    const std::string text(200000, 'x');
    const std::string path = WriteTempFile("files/pieces/script.txt", text + "end");
    platform::PieceReader file;
    std::string error;
    ASSERT_TRUE(file.Open(path, error)) << error;
    ASSERT_TRUE(file.Rewinds());
    for (int round = 0; round < 2; ++round) {
        std::string read;
        std::string_view piece;
        std::size_t pieces = 0;
        while (file.Read(piece, error) && !piece.empty()) {
            EXPECT_LE(piece.size(), std::size_t{1} << 16);
            read += piece;
            ++pieces;
        }
        EXPECT_EQ(read, text + "end");
        EXPECT_GT(pieces, 3u);
        ASSERT_TRUE(file.Rewind(error)) << error;
    }
    platform::PieceReader folder;
    EXPECT_FALSE(folder.Open(fs::path(path).parent_path().string(), error));
    EXPECT_EQ(error, "is not a regular file");
}

TEST(FileStamp, TellsNewBytesAndAFileMadeOrGoneButNotATouchOverTheSameBytes) {
    const std::string path = WriteTempFile("files/stamp/pack.txt", "abcdef");
    std::string bytes;
    std::string error;
    platform::FileStamp first;
    // This stamp of "abcdef" is the one that each case below is compared with.
    ASSERT_TRUE(platform::ReadRegularFile(path, 100, bytes, error, &first)) << error;
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(first.size, 6u);
    EXPECT_EQ(first.hash, platform::ContentHash("abcdef"));
    struct Case {
        const char* name;
        std::function<void()> change;
        bool same;
    };
    const Case cases[] = {
        {"touched", [&] { fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5)); },
         true},
        {"rewritten with the same bytes", [&] { WriteTempFile("files/stamp/pack.txt", "abcdef"); }, true},
        {"one byte changed, the size the same", [&] { WriteTempFile("files/stamp/pack.txt", "abcdeF"); },
         false},
        {"grown", [&] { WriteTempFile("files/stamp/pack.txt", "abcdefg"); }, false},
        {"emptied", [&] { WriteTempFile("files/stamp/pack.txt", ""); }, false},
        {"deleted", [&] { fs::remove(path); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the bytes, and the file itself after a deletion, so the cases don't build on
        // each other. It may also move the modification time, which must not count as a change.
        WriteTempFile("files/stamp/pack.txt", "abcdef");
        c.change();
        platform::FileStamp now;
        // The result is ignored on purpose: after the deletion the read fails, yet the stamp must
        // still say what was found.
        platform::ReadRegularFile(path, 100, bytes, error, &now);
        EXPECT_EQ(now.SameBytes(first), c.same);
        // Compared in both directions, since a check that looked at one side's fields alone could
        // give two answers, above all when one file is gone.
        EXPECT_EQ(first.SameBytes(now), c.same);
    }
    // Nothing there, whether no file or a link to none: no file both times is the same.
    const fs::path folder = FreshFolder("stamp/none");
    Link(folder / "dangling", "missing");
    platform::FileStamp missing;
    platform::FileStamp dangling;
    EXPECT_FALSE(platform::ReadRegularFile((folder / "missing").string(), 100, bytes, error, &missing));
    EXPECT_FALSE(platform::ReadRegularFile((folder / "dangling").string(), 100, bytes, error, &dangling));
    EXPECT_FALSE(missing.exists);
    EXPECT_FALSE(dangling.exists);
    // Two stamps of nothing count as equal, so a file that stays absent isn't reported as changed.
    EXPECT_TRUE(missing.SameBytes(dangling));
    // A folder is something there, if not a file to read.
    platform::FileStamp directory;
    EXPECT_FALSE(platform::ReadRegularFile(folder.string(), 100, bytes, error, &directory));
    // Existing and being readable are separate answers: the read fails, but a stamp saying that
    // nothing is there would equal that of a missing file.
    EXPECT_TRUE(directory.exists);
}

// A file held as it was read is unchanged only while nothing at all was done to it: another
// file saved in its place, even of the same bytes and times, or a write into it, even of the same
// size with its time set back, shows.
TEST(HeldFile, IsUnchangedOnlyWhileNothingWasDoneToTheFile) {
    const std::string bytes = "level1 = cleared passes=500\n";
    const std::string other = "level1 = cleared passes=400\n";
    struct Case {
        const char* name;
        std::function<void(const std::string& path, const platform::FileStamp& held)> change;
        bool unchanged;
    };
    const Case cases[] = {
        {"left as it was", [](const std::string&, const platform::FileStamp&) {}, true},
        {"read again", [](const std::string& path, const platform::FileStamp&) { ReadAll(path); }, true},
        {"the same bytes saved over it",
         [&](const std::string& path, const platform::FileStamp&) {
             std::string error;
             ASSERT_TRUE(platform::WriteFileAtomically(path, bytes, error)) << error;
         },
         false},
        {"other bytes of its size saved over it, its time set back",
         [&](const std::string& path, const platform::FileStamp& held) {
             std::string error;
             ASSERT_TRUE(platform::WriteFileAtomically(path, other, error)) << error;
             SetModified(path, held.modified);
         },
         false},
        {"written into, its size the same, its time set back",
         [&](const std::string& path, const platform::FileStamp& held) {
             WaitForTheClockToPass(held.changed);
             WriteInPlace(path, other);
             SetModified(path, held.modified);
         },
         false},
        {"touched",
         [](const std::string& path, const platform::FileStamp& held) {
             SetModified(path, held.modified + 1000);
         },
         false},
        {"deleted", [](const std::string& path, const platform::FileStamp&) { fs::remove(path); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (FreshFolder("held") / "profile.ini").string();
        testing_support::WriteFile(path, bytes);
        std::string read;
        std::string error;
        platform::FileStamp stamp;
        ASSERT_TRUE(platform::ReadRegularFile(path, 100, read, error, &stamp)) << error;
        platform::HeldFile held;
        held.Hold(path, stamp);
        ASSERT_TRUE(held.Held());
        const platform::HeldFile copy = held;
        c.change(path, held.Stamp());
        EXPECT_EQ(held.Unchanged(path), c.unchanged);
        EXPECT_EQ(copy.Unchanged(path), c.unchanged) << "a copy holds it too";
    }
}

// What is held is the file that was read, or none: a file moved in between is not taken for it; and
// times kept only to the second are never taken at their word.
TEST(HeldFile, HoldsOnlyTheFileItWasToldOfAndTrustsNoTimesOfWholeSeconds) {
    const std::string path = (FreshFolder("held_other") / "profile.ini").string();
    testing_support::WriteFile(path, "the first");
    std::string read;
    std::string error;
    platform::FileStamp first;
    ASSERT_TRUE(platform::ReadRegularFile(path, 100, read, error, &first)) << error;
    ASSERT_TRUE(platform::WriteFileAtomically(path, "the other", error)) << error;
    platform::HeldFile held;
    held.Hold(path, first);
    EXPECT_FALSE(held.Held());
    EXPECT_FALSE(held.Unchanged(path));

    SetModified(path, std::int64_t{1700000000} * 1000000000);
    platform::FileStamp whole;
    ASSERT_TRUE(platform::ReadRegularFile(path, 100, read, error, &whole)) << error;
    held.Hold(path, whole);
    EXPECT_TRUE(held.Held());
    EXPECT_FALSE(held.Unchanged(path)) << "a file system that keeps whole seconds hides a write within one";
    held.LetGo();
    EXPECT_FALSE(held.Held());
}

TEST(Writable, AFileOrFolderWithoutAnyWritePermissionIsReadOnlyEvenToRoot) {
    const fs::path folder = FreshFolder("writable");
    // Written after FreshFolder, which would otherwise delete it, and inside the folder whose own
    // mode is changed below.
    const std::string file = WriteTempFile("files/writable/pack.txt", "x");
    const struct {
        std::string path;
        mode_t mode;
        bool writable;
    } cases[] = {{file, 0644, true},
                 {file, 0444, false},
                 {file, 0400, false},
                 {folder.string(), 0755, true},
                 {folder.string(), 0555, false},
                 {(folder / "missing").string(), 0, false}};
    // Root passes the system's usual access check even on a 0444 file, so these expectations hold
    // for root only if the permission bits themselves are looked at. The chmod on the missing path
    // fails without effect, and that path must count as not writable. Both modes are put back
    // after the loop, so that a later run can empty the folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.mode));
        ::chmod(c.path.c_str(), c.mode);
        EXPECT_EQ(platform::Writable(c.path), c.writable);
    }
    ::chmod(folder.c_str(), 0755);
    ::chmod(file.c_str(), 0644);
}

}  // namespace
