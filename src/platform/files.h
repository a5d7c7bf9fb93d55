// File services shared by both backends. Game names use a backslash and are
// relative to the program directory; bytes are read and written as they are
// (Windows-1252), never re-encoded.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One self-contained folder that game names resolve under (native path, with
// or without a trailing separator): everything is read and written there,
// nowhere else. Tests and replay playback point it at a temporary folder.
void setProgramDir(const std::string& nativeDir);
// The folder of an executable, ending in its separator, so that game names
// resolve beside it: "/a/b/keldorax" -> "/a/b/".
std::string programFolderOf(const std::string& executable);

// Where the files of an installed game live. Read-only data sits beside the
// executable (a portable folder) or in <prefix>/share/games/keldorax for an
// executable in <prefix>/games; written files go to `write`, which is also
// searched first when reading, so a player's own file there replaces the
// shipped one. Everything below that writes or deletes acts on `write`
// alone; openUpdate first copies a shipped file there.
struct FileFolders {
  std::string data;
  std::string write;
};
// $XDG_DATA_HOME/keldorax, else ~/.local/share/keldorax; "" without a home.
std::string userFolder();
// The folders for a program in exeDir: a portable folder the player may
// write to is used alone, as it always was; a read-only one, or the
// installed data folder, is paired with userDir. A folder holds the game's
// data when it holds the game file `dataMarker`; without any data in reach
// the program folder is used alone.
FileFolders chooseFileFolders(const std::string& exeDir, const std::string& userDir,
                              const std::string& dataMarker);
// Puts the folders in force. A separate write folder is created (with its
// TXT folder, neither writable by group or others) and given the shipped
// copy of each game file in `seeded` it has no whole copy of yet (missing,
// empty, or a link), written as replaceFile writes. A write folder (or its
// TXT) that cannot be made, is not the player's, or others may write into,
// is not used at all: one line on stderr says which and why, nothing is
// written (every write fails without a line of its own) and nothing is
// read from it. New files get 0666 less the umask in force here.
void setFileFolders(const FileFolders& folders, const std::vector<std::string>& seeded = {});
// The native folders the game writes files into, for clean-ups; none when
// the write folder is not used.
std::vector<std::string> writtenFolders();

// The file a game name stands for: the first folder holding it, in reading
// order, or the place it would be written when none does. In a separate
// write folder only a regular file counts, never a link.
// "TXT\konfig.txt" -> "<folder>/TXT/konfig.txt".
std::string nativePath(const std::string& gameName);

// An open game file. The handle stays inside the file services, so every
// read goes through the rules below; whole files are written with
// replaceFile. Nothing in a separate write folder is opened through a link,
// nor anything that may be written.
class File {
 private:
  std::FILE* fp_ = nullptr;
  bool failed_ = false;
  friend struct FileAccess;
};

// Missing file: the handle stays closed and every read gives "" / fails.
File openRead(const std::string& name);
// The player's own copy: made if missing (from the shipped copy, if there
// is one, else empty), never truncated.
File openUpdate(const std::string& name);
bool isOpen(const File& f);
// A read ran past the end since the file was opened.
bool hasFailed(const File& f);
// A read failed for another reason than the end of the file (a folder, a
// device error): what was read may be incomplete.
bool readError(const File& f);

// A line ends at LF, at CR (the byte after a CR is skipped, whatever it is),
// at NUL, or at the end of the file. Past the end: "".
std::string readLine(File& f);
// Bytes left from the current position to the end (0 when closed).
long remainingBytes(File& f);
// 32-bit little-endian. A short read gives false and leaves value untouched.
bool readInt(File& f, std::int32_t& value);
void closeFile(File& f);

// One line of file bytes from `pos` on, by the game's line rule (the rule
// readLine follows): the text is bytes[begin, end) and the next line starts
// at `next`.
struct LineSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t next = 0;
  bool terminated = false;    // ended by LF, NUL or CR rather than the end of the bytes
  bool skipsPastEnd = false;  // a CR as the last byte: the byte it skips is missing
};
LineSpan lineAt(std::string_view bytes, std::size_t pos);

bool fileExists(const std::string& name);

// What a deletion did. True only when a file was there and is gone.
struct Deletion {
  enum class Outcome { Deleted, Missing, Failed };
  Outcome outcome = Outcome::Missing;
  std::string reason;  // why it failed, for the player
  explicit operator bool() const { return outcome == Outcome::Deleted; }
};
Deletion deleteFile(const std::string& name);
// The whole file, or "" when missing; never more than maxBytes.
std::string readWholeFile(const std::string& name, std::size_t maxBytes = 64u << 20);
// Writes the bytes to a temporary file beside the target, flushes it, then
// renames it over the target: a failure at any point leaves the old file as
// it was. A link at the target is replaced, never written through (and
// said). Returns false when the new content did not land.
bool replaceFile(const std::string& name, const std::string& bytes);

// One line on standard error: the game file (as its native path) that was
// not written, and why. replaceFile says it itself; callers that give up
// before writing say it with their own reason.
void reportNotWritten(const std::string& name, const std::string& reason);
// The same for a picture or a sound the game goes on without: missing, or
// there but not a file the game can use.
void reportNotLoaded(const std::string& name);
// The same for a file that should have gone and is still there.
void reportNotDeleted(const std::string& name, const std::string& reason);

// Removes the temporary files an interrupted replaceFile left behind: only
// names of its own pattern, only in the folders the game writes. Run once at
// start-up, before anything is written.
void removeWriterLeftovers();

}  // namespace platform
