#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Paths under the working directory as the windows write them ("\Shared\mivo13.run").
// Thread contract: may be called from any thread.

// dir + "/" + rel with every '\' taken as '/' and runs of separators collapsed into one:
// join_path("/opt/app/", "\\Shared\\mivo13.run") == "/opt/app/Shared/mivo13.run".
// An empty side gives the other one (normalised the same way).
std::string join_path(std::string_view dir, std::string_view rel);

// The path as it exists on disk, each component matched without regard to ASCII case (an exact
// match wins; among several case-insensitive matches the first in byte order). '\' counts as a
// separator. nullopt when some component has no match. Relative paths are looked up from the
// current directory and stay relative.
std::optional<std::string> find_case_insensitive(std::string_view path);

}  // namespace rt
