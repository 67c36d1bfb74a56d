#include "platform/runtime/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>
#include <vector>

namespace rt {
namespace {

namespace fs = std::filesystem;

std::string describe_errno(std::string_view what, const std::string& path, int err) {
    return std::string(what) + " \"" + path + "\": " + std::strerror(err);
}

// Our temporary files are named ".<target>.feedmill-<pid>-<n>-<random>.tmp", the target's name
// shortened as far as the folder's limit for a name needs, so that a later save can tell them
// from anybody else's. The process id only keeps names of different processes apart: whether a
// writer still lives is told by its lock.
constexpr std::string_view kTempMark = ".feedmill-";
constexpr std::string_view kTempEnd = ".tmp";

// The longest name a file in `folder` may have, in bytes.
size_t name_limit(const fs::path& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<size_t>(limit) : size_t{NAME_MAX};
}

// The first `bytes` bytes of the UTF-8 text `text` or fewer, never cutting a character.
std::string_view utf8_prefix(std::string_view text, size_t bytes) {
    if (text.size() <= bytes) return text;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
    return text.substr(0, bytes);
}

std::string temp_name(const fs::path& target, size_t limit) {
    static std::atomic<unsigned> counter{0};
    static thread_local std::mt19937 rng{std::random_device{}()};
    const std::string unique = std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                               std::to_string(rng() % 1000000);
    const size_t fixed = 1 + kTempMark.size() + unique.size() + kTempEnd.size();
    const std::string stem = target.filename().string();
    const std::string name = "." +
                             std::string(utf8_prefix(stem, limit > fixed ? limit - fixed : 0)) +
                             std::string(kTempMark) + unique + std::string(kTempEnd);
    return (target.parent_path() / name).string();
}

// Whether `name` is one that temp_name gives.
bool is_temporary_name(std::string_view name) {
    if (name.size() < 2 || name.front() != '.' || name.size() < kTempEnd.size() ||
        name.substr(name.size() - kTempEnd.size()) != kTempEnd)
        return false;
    const size_t mark = name.rfind(kTempMark);
    if (mark == std::string_view::npos) return false;
    std::string_view rest = name.substr(mark + kTempMark.size());
    if (rest.size() < kTempEnd.size()) return false;
    rest.remove_suffix(kTempEnd.size());
    // <pid>-<n>-<random>, digits only.
    int dashes = 0;
    bool digits = false;
    for (char c : rest) {
        if (c == '-') {
            ++dashes;
        } else if (c < '0' || c > '9') {
            return false;
        } else {
            digits = true;
        }
    }
    return dashes == 2 && digits;
}

// The temporary name whose database journal `name` is ("<temporary name>-journal", "-wal" or
// "-shm", left by a database being made in it); empty when it is none.
std::string companion_base(std::string_view name) {
    for (std::string_view suffix : {"-journal", "-wal", "-shm"}) {
        if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
            const std::string_view base = name.substr(0, name.size() - suffix.size());
            return is_temporary_name(base) ? std::string(base) : std::string();
        }
    }
    return {};
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

int remove_stale_temporary_files(const std::string& folder) {
    std::error_code ec;
    int removed = 0;
    std::vector<fs::path> companions;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path path = it->path();
        const std::string name = path.filename().string();
        if (!is_temporary_name(name)) {
            if (!companion_base(name).empty()) companions.push_back(path);
            continue;
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        // A writer holds its file locked until it is moved into place or removed: a lock we get
        // means the writer has ended. The name must still be the file we locked.
        struct stat locked = {};
        struct stat named = {};
        if (::fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            same_file(locked, named) && ::unlink(path.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    // A journal beside a temporary file that is gone (its writer ended) belongs to nobody.
    for (const fs::path& path : companions) {
        std::error_code missing;
        if (!fs::exists(fs::symlink_status(
                path.parent_path() / companion_base(path.filename().string()), missing)) &&
            ::unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

PendingFile::~PendingFile() {
    release();
}

void PendingFile::release() {
    // Removed while still locked, so no other process takes it for a leftover meanwhile.
    if (!path_.empty()) ::unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);
    path_.clear();
    fd_ = -1;
}

bool PendingFile::create(const std::string& target, std::string& error, unsigned mode) {
    release();
    fs::path where(target);
    if (where.parent_path().empty()) where = fs::path(".") / where;
    target_ = where.string();
    // A save that was killed half way left its temporary file; the next one into the folder
    // clears such leftovers.
    remove_stale_temporary_files(where.parent_path().string());
    const size_t limit = name_limit(where.parent_path());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = temp_name(where, limit);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = describe_errno("cannot create a file in the folder of", target, errno);
            return false;
        }
        // Between the open and the lock a cleaner may have taken the new file for a leftover
        // and removed it: then it is not ours to use.
        struct stat opened = {};
        struct stat named = {};
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        if (!locked || ::fstat(fd, &opened) != 0 || ::stat(temp.c_str(), &named) != 0 ||
            !same_file(opened, named)) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        path_ = temp;
        error.clear();
        return true;
    }
    error = describe_errno("cannot create a file in the folder of", target, EEXIST);
    return false;
}

bool PendingFile::flush(std::string& error) {
    if (::fsync(fd_) != 0) {
        error = describe_errno("cannot write", target_, errno);
        return false;
    }
    return true;
}

bool PendingFile::replace_target(std::string& error) {
    if (::rename(path_.c_str(), target_.c_str()) != 0) {
        error = describe_errno("cannot replace", target_, errno);
        return false;
    }
    path_.clear();
    release();
    return true;
}

PendingFile::Placed PendingFile::place_new(std::string& error) {
    int rc = ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
        // A file system that cannot rename without replacing: a second name, made only where
        // none exists, then the temporary one removed.
        rc = ::link(path_.c_str(), target_.c_str());
        if (rc == 0) ::unlink(path_.c_str());
    }
    if (rc != 0) {
        if (errno == EEXIST) return Placed::TargetExists;
        error = describe_errno("cannot create", target_, errno);
        return Placed::Failed;
    }
    path_.clear();
    release();
    return Placed::Done;
}

bool replace_file(const std::string& path, std::string_view bytes, std::string& error) {
    if (path.empty()) {
        error = "no file name";
        return false;
    }
    fs::path target(path);
    if (target.filename().empty()) {
        error = "\"" + path + "\" names a folder, not a file";
        return false;
    }
    struct stat old = {};
    bool had_old = ::stat(path.c_str(), &old) == 0;
    if (had_old && S_ISDIR(old.st_mode)) {
        error = "\"" + path + "\" is a folder";
        return false;
    }

    PendingFile file;
    if (!file.create(path, error)) return false;
    if (had_old && ::fchmod(file.fd(), old.st_mode & 07777) != 0) {
        error = describe_errno("cannot set the permissions of", path, errno);
        return false;
    }
    if (!write_all(file.fd(), bytes)) {
        error = describe_errno("cannot write", path, errno);
        return false;
    }
    // The file stays open (and locked) until it is in place; the flush reports what a close
    // would.
    if (!file.flush(error) || !file.replace_target(error)) return false;
    error.clear();
    return true;
}

}  // namespace rt
