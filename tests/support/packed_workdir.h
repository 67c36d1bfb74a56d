#pragma once

// The working directory the build fills with the packed templates, for the tests that open
// them; the test program's CMakeLists.txt defines FM_WORKDIR.

#include <cstdlib>
#include <string>

namespace test_support {

// The build's working directory when the test runs through ctest (FM_BINARY_DIR), else the one
// the test program was built for.
inline std::string packed_workdir() {
    const char* bin = std::getenv("FM_BINARY_DIR");
    return bin != nullptr ? std::string(bin) + "/workdir" : FM_WORKDIR;
}

}  // namespace test_support
