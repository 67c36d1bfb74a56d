#pragma once

// Places where the file system refuses a save, for the tests of what the user is then told: a
// folder that is not there, a folder standing where the file should, a read-only folder and a
// full disk. A user who is not the administrator gets a read-only folder from the folder's
// permissions; the administrator, whom permissions do not stop, gets a small file system mounted
// for the test, read-only or nearly full, in a mount namespace of the test program's own (so
// the mount goes with the program whatever happens). Where the machine allows neither, the place
// is not available and the test says so (GTEST_SKIP).

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace test_support {

// Whether this program may mount file systems of its own: as the administrator, once it has a
// private mount namespace (made at the first call).
inline bool can_mount() {
    static const bool ok = [] {
        if (::geteuid() != 0) return false;
        if (::unshare(CLONE_NEWNS) != 0) return false;
        return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    return ok;
}

// A small file system mounted on a folder of a TempDir while it lives.
// Thread contract: the test's thread.
class SmallDisk {
  public:
    // `kilobytes` of room; `read_only` mounts it so.
    SmallDisk(int kilobytes, bool read_only) {
        if (!can_mount()) return;
        std::filesystem::create_directory(folder());
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        if (::mount("tmpfs", folder().c_str(), "tmpfs", read_only ? MS_RDONLY : 0,
                    options.c_str()) == 0)
            mounted_ = true;
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk() {
        if (mounted_) ::umount2(folder().c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    std::filesystem::path folder() const { return dir_.path() / "disk"; }

  private:
    TempDir dir_;
    bool mounted_ = false;
};

// A folder in which no file can be made. Empty (available() false) when the machine offers
// none.
class ReadOnlyFolder {
  public:
    ReadOnlyFolder() : disk_(::geteuid() == 0 ? 64 : 0, true) {
        if (::geteuid() == 0) {
            if (disk_.mounted()) folder_ = disk_.folder();
            return;
        }
        folder_ = dir_.path() / "read_only";
        std::filesystem::create_directory(folder_);
        std::filesystem::permissions(
            folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    ~ReadOnlyFolder() {
        std::error_code ec;
        if (!disk_.mounted() && !folder_.empty())
            std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ec);
    }
    bool available() const { return !folder_.empty(); }
    std::string file(const std::string& name) const { return (folder_ / name).string(); }

  private:
    TempDir dir_;
    SmallDisk disk_;
    std::filesystem::path folder_;
};

// A folder on a disk that a file fills to the last byte: a file of any content does not fit.
// Empty (available() false) when the program cannot mount a file system.
class FullDisk {
  public:
    FullDisk() : disk_(64, false) {
        if (!disk_.mounted()) return;
        std::FILE* filler = std::fopen(file("filler").c_str(), "wb");
        if (filler == nullptr) return;
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
               std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }
    bool available() const { return disk_.mounted(); }
    std::string file(const std::string& name) const { return (disk_.folder() / name).string(); }

  private:
    SmallDisk disk_;
};

}  // namespace test_support
