// The level editor's model: the level file's lines, the level shown, painting and placing its
// cells, adding levels, and saving the whole file, never over a change another program made
// without asking. Nothing here draws or reads input.
#pragma once

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_history.h"
#include "level/level_pack.h"
#include "level/map_file.h"
#include "level/map_letters.h"  // the cells the editor paints with
#include "platform/files.h"

// How long a save waits for another editor saving the same pack (PackLockPath): a save takes a few
// milliseconds, so only one stuck holds it this long, and the editor is not frozen behind it.
inline constexpr std::chrono::milliseconds PACK_LOCK_WAIT{5000};

class Editor {
public:
    std::string path;
    LevelPack pack;
    int level = 0;  // the level shown, from 0
    LevelRows rows;
    std::set<int> edited;  // levels changed since the last save: these are checked before saving
    bool unsaved = false;
    std::string message;  // what the last action has to say on screen; its lines end in "\n"

    // The file as it was last read or saved: what an undone edit is told from, unsaved or not.
    LevelPack file;

    // The names file beside the pack (PackNamesPath), kept in step with its levels and saved with
    // it: its title line as it was read (empty: none), and a line a level in level order, each as
    // read, a name perhaps with " | " and more after it, which goes with its level wherever it is
    // moved. A level past the lines is unnamed.
    std::string titleLine;
    std::vector<std::string> nameLines;
    std::string namesLineEnd = "\n";  // the end of the file's first line, as every line is written
    // The names file as NamesText gave it when it was last read or saved: unsaved names differ.
    std::string namesSaved;
    // Its bytes on disk then (empty: there was none), to tell whether another program changed it.
    std::string namesOnDisk;
    // Every edit since the file was opened, reloaded or recovered, to undo and redo (the last
    // EditHistory::LIMIT of them). A save keeps it: undoing past the save leaves the file unsaved.
    EditHistory history;
    // While true (a button held over the level), the cells painted are one step of the history; the
    // step is made when it is set false again (EndStroke).
    bool stroke = false;

    // The file as it was last read or saved, to tell whether anyone changed it since.
    platform::FileStamp stamp;
    // How many levels it then held: levels edited past these were added here.
    int fileLevels = 0;
    // The lines each level edited here held in the file as last read (LinesOf), to tell a level
    // that was changed on disk too when the file is read again.
    std::map<int, std::string> originals;

    // What the last save stopped to warn of, as a careful editor does before it writes over a file
    // someone else changed or made read-only. The next save, with nothing else done between, goes
    // past it; any other action forgets it.
    struct Warned {
        bool changedOnDisk = false;
        bool readOnly = false;
        // The names file was changed on disk since it was read: the next save writes over it.
        bool namesChanged = false;
        // The file as the warning of a change found it: a second save writes over that, and warns
        // again of a file changed once more since.
        platform::FileStamp changedTo;
    };
    Warned warned;
    // How long a save waits for the pack's lock.
    std::chrono::milliseconds lockWait = PACK_LOCK_WAIT;

    // Unsaved edits a signal made the editor keep (editor_recovery.h), newer than the file, offered
    // as it opens: their place, empty when none is offered. Until the player answers (Recover or
    // DiscardRecovery), the editor takes no other action.
    std::string recovery;
    // The place of the edits Recover loaded, removed once they are saved.
    std::string recovered;

    // Opens level number (from 1) of the file at path. A file that does not exist (or is empty), or a
    // link to a file not made yet, is a new file of no levels. Numbers 1 to the count of levels open
    // that level; one more adds a walled empty level at the end and opens it, unsaved, so that the
    // file is only created or changed when it is saved. Any other number, or a file that cannot be
    // read or is larger than the game reads, is false with why in error. Temporary files an earlier
    // save left behind when it was killed are removed first. Edits a signal made the editor keep
    // (FindRecovery), newer than the file, are offered in recovery, never loaded unasked.
    bool Open(const std::string& filePath, long number, std::string& error);

    // Puts tile at (column, row) of the level shown; the start and the flag are one each, so
    // placing one turns the old one into air. False when nothing changed. Each paint is a step of
    // the history of its own, but those of one stroke. A change ends the message: what the last
    // action said ("Back from test play", "Saved ...") is past once the level is edited.
    bool Paint(int column, int row, char tile);
    // Ends the stroke: what it painted becomes one step of the history.
    void EndStroke();
    // Adds a walled empty level at the end and shows it.
    void AddLevel();
    // Shows level index, kept within the file's levels.
    void GoTo(int index);
    // Deletes the level shown, its lines and their line ends; the level after it is shown, or the
    // one before when it was the last. A file keeps one level at least: false, with why in message,
    // for its only level.
    bool DeleteLevel();
    // Moves the level shown by one place, up (-1, before the level before it) or down (1), and goes
    // with it; each line keeps its place's line end. False, with why in message, past either end.
    bool MoveLevel(int by);
    // Undoes the last edit done (Redo: does the last undone again), and shows the level it changed;
    // unsaved then says whether the levels differ from the file as last saved. False, with why in
    // message, when there is none.
    bool Undo();
    bool Redo();

    // The name of level index, as the level select shows it; empty: unnamed.
    std::string LevelName(int index) const;
    // Names the level shown (a name cut as a names file's are, "|" left out as it parts a name from
    // what follows it), keeping what followed its old name; a step of the history. False, with why
    // in message, when the name stays as it was.
    bool NameLevel(const std::string& name);
    // The level code of the level shown, with its name, in code; false, with the checker's words in
    // message, while the level cannot be played. The message shows the code.
    bool CopyCode(std::string& code);
    // Adds the level of a code (or of a link ending in "#level=CODE"), with its name, after the last
    // and shows it, unsaved, as one step of the history. False, with why in message, for a code
    // that is mistyped or whose level cannot be played.
    bool AddCodedLevel(std::string_view text);
    // What the names file holds now: the title line, then the levels' names; empty when it would
    // hold nothing.
    std::string NamesText() const;

    // The errors and warnings of the level shown, as the checker finds them in its lines now.
    std::vector<LevelProblem> Problems() const;
    // What the level shown needs next: "place the start", "place the flag", "mend the problems
    // below" or, once the checker finds no error in it, "ready to test (T)".
    std::string Hint() const;

    // Writes the whole file at once (WriteFileAtomically), every level not edited kept byte for byte.
    // Refused, with the reason in message, while an edited level is one the checker rejects, or the
    // game would not read the file back as it is held (PastLimits: too large, an edited level past
    // those played or after a line too long). A file whose bytes changed on disk since it was read
    // (made, changed or deleted by another program), or that is read-only, is not written over: the
    // first save only warns, saying what R (Reload) and a second save do; a read-only file in a
    // read-only folder is refused outright. A failed write says why in message and keeps every edit.
    // The comparing and the writing hold the pack's lock (PackLockPath), so that of two editors saving
    // one pack at once the second finds the first's file and warns; when another holds it past
    // lockWait, nothing is written and message says so. True when saved.
    bool Save();

    // Reads the file again as it now is on disk, keeping the edits made here: each level edited
    // takes the place of its level in the file where the file still has it, and the levels added
    // here go after the file's own; edits of a level the file no longer has are dropped. The message
    // names every level of each kind, and the edited levels that had changed on disk too. False,
    // with why in message and nothing changed, when the file cannot be read, or has not changed.
    bool Reload();

    // Loads the edits offered as unsaved edits of the file as it is now: each level of theirs that
    // differs from the file's takes its place, and levels past the file's are added. The file of
    // them stays until they are saved. False, with why in message, when either cannot be read.
    bool Recover();
    // Deletes the edits offered. False, with why in message, when they cannot be deleted.
    bool DiscardRecovery();

    // The level shown as the level reader takes it: twelve lines, each ending in a line feed.
    std::string LevelText() const;
    // The file's name without its folders, as the bar names it.
    std::string Name() const;

    // Makes what changed since the last step one step of the history, named what.
    void Commit();
    // edited, originals and unsaved as they follow from the pack against the file as last saved:
    // found by comparing the levels an edit since may have changed, and those edited, not all.
    void CompareWithFile();
    // The level an edit not yet made a step of began on; none when every edit is a step.
    int stepLevel = -1;

private:
    // The levels (of GRID_ROWS lines each, counted on past the last to the end of the longer of pack
    // and file) where the pack may differ from the file as last read or saved, in a line's text, its
    // end or its being there at all: every other is as the file has it. Each step adds those it
    // changed; CompareWithFile keeps those that do differ.
    std::set<int> mayDiffer_;

    // history.Record, and the levels of the step made added to mayDiffer_.
    void RecordStep(int levelBefore, int levelAfter, const std::string& what,
                    EditHistory::NamesStep names = {});
    // Puts the lines in in the place of count lines of the names from line at on (missing lines
    // before at filled with unnamed ones first): the change as a step holds it.
    EditHistory::NamesStep ReplaceNames(std::size_t at, std::size_t count, std::vector<std::string> in);
    // The names file beside the pack read, as the editor opens it.
    void ReadNames();
    // Writes the names file when its text changed since it was last read or saved; false, with why
    // in error, when it cannot be written, or (unless overwrite) when another program changed it
    // since (then warned says so).
    bool SaveNames(bool overwrite, std::string& error);
    // Adds the levels step's lines lie in to mayDiffer_: every level from its first on when it
    // changed how many lines there are.
    void MarkStep(const EditHistory::Step& step);
    // mayDiffer_ found by comparing every level: after the pack and the file were read anew.
    void FindDifferences();
};

// "level 3", "levels 1, 2 and 5": level indices from 0, numbered from 1.
std::string LevelNumbers(const std::vector<int>& indices);

// The lines of level index of pack, each ended by a line feed whatever its own line end: what the
// file holds of that level, as the level reader sees it.
std::string LinesOf(const LevelPack& pack, int index);
