#include "platform/runtime/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(Paths, Join) {
    struct Case {
        const char* dir;
        const char* rel;
        const char* expected;
    };
    const Case cases[] = {
        {"/opt/app", "\\Shared\\mivo13.run", "/opt/app/Shared/mivo13.run"},
        {"/opt/app/", "\\原料库存报表.dot", "/opt/app/原料库存报表.dot"},
        {"/opt/app\\", "Shared/x", "/opt/app/Shared/x"},
        {"C:\\mivo", "a", "C:/mivo/a"},
        {"", "\\Shared\\a", "/Shared/a"},
        {"/opt/app", "", "/opt/app"},
        {"rel", "a//b", "rel/a/b"},
    };
    for (const Case& c : cases) EXPECT_EQ(rt::join_path(c.dir, c.rel), c.expected);
}

class FindCaseInsensitive : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(root_ / "Shared");
        std::ofstream(root_ / "Shared" / "Mivo13.run") << "x";
        std::ofstream(root_ / "生产配方单报表.dot") << "x";
        std::ofstream(root_ / "Both.txt") << "x";
        std::ofstream(root_ / "both.txt") << "x";
    }
    std::string root() const { return root_.string(); }

    test_support::TempDir temp_;
    const fs::path& root_ = temp_.path();
};

TEST_F(FindCaseInsensitive, MatchesEachComponent) {
    EXPECT_EQ(rt::find_case_insensitive(rt::join_path(root(), "\\shared\\MIVO13.RUN")),
              root() + "/Shared/Mivo13.run");
    EXPECT_EQ(rt::find_case_insensitive(root() + "\\SHARED"), root() + "/Shared");
    EXPECT_EQ(rt::find_case_insensitive(rt::join_path(root(), "\\生产配方单报表.DOT")),
              root() + "/生产配方单报表.dot");
    EXPECT_EQ(rt::find_case_insensitive(root() + "/Shared/Mivo13.run"),
              root() + "/Shared/Mivo13.run");
}

TEST_F(FindCaseInsensitive, PrefersExactThenByteOrder) {
    EXPECT_EQ(rt::find_case_insensitive(root() + "/both.txt"), root() + "/both.txt");
    EXPECT_EQ(rt::find_case_insensitive(root() + "/BOTH.TXT"), root() + "/Both.txt");
}

TEST_F(FindCaseInsensitive, MissingComponents) {
    EXPECT_EQ(rt::find_case_insensitive(root() + "/Shared/mivo9.run"), std::nullopt);
    EXPECT_EQ(rt::find_case_insensitive(root() + "/nope/Mivo13.run"), std::nullopt);
    EXPECT_EQ(rt::find_case_insensitive(root() + "/Shared/Mivo13.run/x"), std::nullopt);
    EXPECT_EQ(rt::find_case_insensitive(""), std::nullopt);
}

TEST_F(FindCaseInsensitive, RelativePathsStayRelative) {
    fs::path old = fs::current_path();
    fs::current_path(root_);
    EXPECT_EQ(rt::find_case_insensitive("shared\\mivo13.RUN"), "Shared/Mivo13.run");
    fs::current_path(old);
}

}  // namespace
