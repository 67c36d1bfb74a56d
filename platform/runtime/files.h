#pragma once

// Writing a file whole or not at all: the bytes go to a temporary file in the target's folder,
// which is renamed over the target only after every byte is written and flushed.

#include <string>
#include <string_view>

namespace rt {

// Writes `bytes` as the file `path`. On success answers true; an existing file is replaced and
// keeps its permission bits, a new one gets the default ones (0666 less the umask). On failure
// answers false with the reason in `error`: the old file (if any) is untouched and the
// temporary file is removed.
// Thread contract: any thread; two saves to the same path at once leave one of the two files.
bool replace_file(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace rt
