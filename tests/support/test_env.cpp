// Linked into every test program: the environment the tests expect, whether they are started by
// ctest or by hand. Values already set win.
#include <cstdlib>

namespace {

struct TestEnvironment {
    TestEnvironment() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("FM_SOURCE_DIR", FM_SOURCE_DIR, 0);
        setenv("FM_BINARY_DIR", FM_BINARY_DIR, 0);
    }
};

const TestEnvironment environment;

}  // namespace
