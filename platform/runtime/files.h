#pragma once

// Writing a file whole or not at all: the bytes go to a temporary file in the target's folder,
// which is moved to the target's name only after every byte is written and flushed.

#include <string>
#include <string_view>

namespace rt {

// A file being made for a target: an empty file under a temporary name in the target's
// folder, which this object holds (an exclusive lock on it) from its creation until it is
// moved to the target's name or removed. The temporary name is recognisable as ours, stays
// within the folder's limit for a name whatever the target's name, and begins with as much of
// the target's name as fits. A process killed while it made the file leaves it behind
// unlocked, for the next PendingFile in the folder to remove.
// Thread contract: owned by one thread; any number of them, in any processes, at once.
class PendingFile {
  public:
    PendingFile() = default;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    // Removes the file unless it was moved to the target's name.
    ~PendingFile();

    // Removes the folder's leftovers (remove_stale_temporary_files), then creates the file for
    // `target` with the permission bits `mode` (less the umask). Answers false with the reason
    // in `error` when no file can be made there.
    bool create(const std::string& target, std::string& error, unsigned mode = 0666);

    const std::string& path() const { return path_; }
    // The open file, for writing; -1 before create().
    int fd() const { return fd_; }

    // Flushes the file's bytes to the disk.
    bool flush(std::string& error);
    // Moves the file to the target's name, replacing a file there.
    bool replace_target(std::string& error);
    // Moves the file to the target's name only if no file is there: never replaces one, also
    // when another process makes one at the same moment.
    enum class Placed { Done, TargetExists, Failed };
    Placed place_new(std::string& error);

  private:
    void release();

    std::string target_;
    std::string path_;
    int fd_ = -1;
};

// Writes `bytes` as the file `path`. On success answers true; an existing file is replaced and
// keeps its permission bits, a new one gets the default ones (0666 less the umask). On failure
// answers false with the reason in `error`: the old file (if any) is untouched and the
// temporary file is removed.
// Thread contract: any thread; two saves to the same path at once leave one of the two files.
bool replace_file(const std::string& path, std::string_view bytes, std::string& error);

// Removes from `folder` the temporary files of PendingFile that no living writer holds any more
// (a save killed half way); files being written, and every other file, stay. Answers how many
// were removed. PendingFile::create calls it.
int remove_stale_temporary_files(const std::string& folder);

}  // namespace rt
