#pragma once
// Replacing the whole content of a file safely.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kelip {

// What became of writing a whole file: written, or the reason it was not.
struct FileWriteResult {
  bool written = false;
  std::string reason;    // a short text for the user; empty when written
  bool inPlace = false;  // written over the old bytes rather than renamed over
};

// Many files written in one go (a batch conversion): the stale temporary
// files of a directory are looked for once, at its first file, and each
// directory written into is synced once, when the batch ends, instead of
// after every file. Each file is still synced before it is renamed into
// place; what the batch defers is only the lasting of the renames.
class WriteBatch {
 public:
  // Whether the renames must last: a file that may as well be found as it
  // was before after a crash (the clipboard, written on every copy) leaves
  // its directory unsynced, one fsync a file in all.
  enum class Renames { Lasting, MayBeLost };
  explicit WriteBatch(Renames renames = Renames::Lasting);
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;
  ~WriteBatch() { Finish(); }
  // Syncs the directories written into so far.
  void Finish();

  // For the writes: true the first time a directory is named.
  bool FirstIn(const std::string& directory) { return swept_.insert(directory).second; }
  void Renamed(const std::string& directory) {
    if (renames_ == Renames::Lasting) unsynced_.insert(directory);
  }
  // This process's id, for the temporary names, asked once.
  int Pid() const { return pid_; }

 private:
  Renames renames_;
  int pid_;
  std::set<std::string> swept_, unsynced_;
};

// Makes the bytes the whole content of the file the DOS name stands for.
//
// The usual way: the bytes go to a new file in the same directory first,
// which is synced and then renamed over the old one, so the old file stays as
// it was until the new one is complete. A replaced file keeps its permission
// bits, its hidden and system marks and, where it may, its owner; a symbolic
// link is followed and the file it points to is replaced.
//
// In place instead, when no new file can be made beside the target (a
// directory the user may not write) or the target has more than one hard
// link (a rename would part it from its other names): the old bytes are kept
// in memory and in a synced copy on disk, the new ones written over them and
// the file cut to their length; a write that fails puts the old bytes back.
// The copy is ".NAME.PID.kelip-old" beside the file where the directory may
// be written, else a file of the user's state directory ($XDG_STATE_HOME or
// ~/.local/state, then kelip/) with a ".where" record of the file's path; it
// is removed once the new bytes are synced, so that a crash in between leaves
// the old file whole in it. Without such a copy nothing is written in place.
//
// Not written: a file marked read-only (whoever runs the program, as Delete
// refuses it), one that may not be written to, anything but a plain file, and
// a new file whose name is a DOS device (NUL, CON, ...). On failure nothing is
// left behind. A save also removes the temporary files that runs of this
// program killed during a save left in that directory (once per directory in
// a batch).
FileWriteResult ReplaceFileContents(std::string_view dosName, std::string_view bytes);
// The same for a host path taken as it stands (a name given on the command
// line): its bytes, its case, no drive and no DOS device.
FileWriteResult ReplaceHostFile(const std::string& hostPath, std::string_view bytes);
// The same as one file of a batch, named by its host path as it stands (no
// directory read to match the name).
FileWriteResult ReplaceFileInBatch(const std::string& hostPath, std::string_view bytes, WriteBatch& batch);
// A new file of a batch at a host path the caller found free (nothing there,
// not even a link): made beside and renamed into place without looking
// again; a file that took the name meanwhile is not replaced ("File
// exists").
FileWriteResult WriteNewFileInBatch(const std::string& hostPath, std::string_view bytes, WriteBatch& batch);

// The lower half of a save, for copies too: a file at the host path (links
// not followed) filled by `fill`, which writes into the descriptor it is given
// and says whether all went well (errno set when not). The file is made
// beside the path under a temporary name, synced and renamed into place; an
// existing file is replaced only when `replace` is set (keeping its permission
// bits and marks), else the copy fails with "File exists". `noTemporary`, when
// given, is set when the temporary file could not even be made. In a batch,
// the sweep and the directory's sync are the batch's.
FileWriteResult WriteBeside(const std::string& hostPath, const std::function<bool(int fd)>& fill, bool replace,
                            bool* noTemporary = nullptr, WriteBatch* batch = nullptr);

// The file a host path finally names, following symbolic links (also one that
// points to a file not yet made); nothing when the links go round in a circle.
std::optional<std::string> FollowLinks(std::string path);

// Removes the temporary files of this program in the host directory whose
// process is gone (a save that was killed), when they are plain files of
// this user. The temporary files of running processes stay.
void RemoveStaleTemporaries(const std::string& directory);

// The copies of old files that interrupted in-place saves left for files of
// the host directory, beside them or in the state directory.
struct KeptOldFile {
  std::string file;  // the file that was being written over
  std::string copy;  // where its old bytes are
  std::string refused;  // set when the record of the file was no plain file to read: what to tell
};
std::vector<KeptOldFile> KeptOldFiles(const std::string& directory);

// The host directory part of a host path: "." for a plain name, "/" at the root.
std::string HostDirectoryOf(const std::string& path);

}  // namespace kelip
