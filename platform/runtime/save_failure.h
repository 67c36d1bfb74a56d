#pragma once

// Why a file could not be saved, in words the user can act on. A save that fails for a reason
// of the file system (no such folder, no permission, a full disk) is the user's situation and
// is told as such; the writers themselves report only that they failed.

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// The cause of a failed save of `bytes` bytes as the file `path`, read from the file system as
// it stands after the failure:
//   "文件夹不存在"          the folder of the file is not there (or a part of its path is a file)
//   "已有同名的文件夹"      a folder has the file's name
//   "文件名太长"            the name is longer than the file system allows
//   "磁盘是只读的"          the folder lies on a file system mounted read-only
//   "没有写入权限"          the user may not create files in the folder
//   "磁盘已满"              the free space of the folder's disk is less than `bytes`
// Empty when none of these holds, or `path` names no file.
// Thread contract: any thread; it only looks at the file system.
std::string save_failure_cause(const std::string& path, std::uintmax_t bytes);

// The line that tells the user about a failed save of `bytes` bytes as `path`:
// "文件“<path>”不能保存：<cause>", the cause "写入失败" when save_failure_cause finds none.
std::string not_saved_reason(const std::string& path, std::uintmax_t bytes);

// rt::replace_file (files.h) with the reason of a failure in the user's words
// (not_saved_reason) in `reason`, cleared on success.
bool save_file(const std::string& path, std::string_view bytes, std::string& reason);

}  // namespace rt
