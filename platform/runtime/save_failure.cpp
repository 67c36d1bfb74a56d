#include "platform/runtime/save_failure.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/runtime/files.h"

namespace rt {

std::string save_failure_cause(const std::string& path, std::uintmax_t bytes) {
    const std::filesystem::path target(path);
    if (target.filename().empty()) return {};  // no file is named: nothing to look at
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";

    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return errno == EACCES ? "没有写入权限" : "文件夹不存在";
    if (!S_ISDIR(st.st_mode)) return "文件夹不存在";
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return "已有同名的文件夹";
    } else if (errno == ENAMETOOLONG) {
        return "文件名太长";
    }

    struct statvfs disk {};
    const bool known_disk = ::statvfs(folder.c_str(), &disk) == 0;
    if (known_disk && (disk.f_flag & ST_RDONLY) != 0) return "磁盘是只读的";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return errno == EROFS ? "磁盘是只读的" : "没有写入权限";
    if (known_disk) {
        // The administrator may fill the blocks kept back from other users.
        const bool admin = ::geteuid() == 0;
        const std::uintmax_t block = disk.f_frsize > 0 ? disk.f_frsize : 1;
        const std::uintmax_t free_blocks = admin ? disk.f_bfree : disk.f_bavail;
        const std::uintmax_t free_files = admin ? disk.f_ffree : disk.f_favail;
        // The file's blocks and one more for the folder's entry.
        const std::uintmax_t needed = (bytes + block - 1) / block + 1;
        if (free_blocks < needed || free_files == 0) return "磁盘已满";
    }
    return {};
}

bool save_file(const std::string& path, std::string_view bytes, std::string& reason) {
    std::string error;
    if (replace_file(path, bytes, error)) {
        reason.clear();
        return true;
    }
    reason = not_saved_reason(path, bytes.size());
    return false;
}

std::string not_saved_reason(const std::string& path, std::uintmax_t bytes) {
    std::string cause = save_failure_cause(path, bytes);
    if (cause.empty()) cause = "写入失败";
    return "文件“" + path + "”不能保存：" + cause;
}

}  // namespace rt
