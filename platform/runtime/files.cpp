#include "platform/runtime/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace rt {
namespace {

std::string describe_errno(std::string_view what, const std::string& path, int err) {
    return std::string(what) + " \"" + path + "\": " + std::strerror(err);
}

// A file descriptor closed at scope end; close() reports the close's own error.
// Thread contract: owned by one call.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    int close() {
        int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

  private:
    int fd_;
};

// Removes the temporary file at scope end unless it was renamed into place.
// Thread contract: owned by one call.
class TempGuard {
  public:
    explicit TempGuard(std::string path) : path_(std::move(path)) {}
    TempGuard(const TempGuard&) = delete;
    TempGuard& operator=(const TempGuard&) = delete;
    ~TempGuard() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    void release() { path_.clear(); }

  private:
    std::string path_;
};

std::string temp_name(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    static thread_local std::mt19937 rng{std::random_device{}()};
    std::string name = "." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                       std::to_string(counter++) + "." + std::to_string(rng() % 1000000) + ".tmp";
    return (target.parent_path() / name).string();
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

bool replace_file(const std::string& path, std::string_view bytes, std::string& error) {
    if (path.empty()) {
        error = "no file name";
        return false;
    }
    std::filesystem::path target(path);
    if (target.filename().empty()) {
        error = "\"" + path + "\" names a folder, not a file";
        return false;
    }
    if (target.parent_path().empty()) target = std::filesystem::path(".") / target;

    struct stat old {};
    bool had_old = ::stat(target.c_str(), &old) == 0;
    if (had_old && S_ISDIR(old.st_mode)) {
        error = "\"" + path + "\" is a folder";
        return false;
    }

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temp_name(target);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            error = describe_errno("cannot create a file in the folder of", path, errno);
            return false;
        }
    }
    if (fd < 0) {
        error = describe_errno("cannot create a file in the folder of", path, EEXIST);
        return false;
    }
    Fd file(fd);
    TempGuard guard(temp);

    if (had_old && ::fchmod(file.get(), old.st_mode & 07777) != 0) {
        error = describe_errno("cannot set the permissions of", path, errno);
        return false;
    }
    if (!write_all(file.get(), bytes)) {
        error = describe_errno("cannot write", path, errno);
        return false;
    }
    if (::fsync(file.get()) != 0) {
        error = describe_errno("cannot write", path, errno);
        return false;
    }
    if (file.close() != 0) {
        error = describe_errno("cannot write", path, errno);
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = describe_errno("cannot replace", path, errno);
        return false;
    }
    guard.release();
    error.clear();
    return true;
}

}  // namespace rt
