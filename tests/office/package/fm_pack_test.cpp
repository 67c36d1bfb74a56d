// The build's template packer: a folder of parts becomes a package; a part that is not
// well-formed stops the build with its file, line and column.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/office/package.h"
#include "tests/support/command.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    int status;
    std::string output;
};

Result pack(const fs::path& source, const fs::path& output) {
    const std::string cmd =
        std::string(FM_PACK) + " '" + source.string() + "' '" + output.string() + "' 2>&1";
    Result r{-1, {}};
    r.output = test_support::command_output(cmd, &r.status);
    return r;
}

class FmPack : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(root / "src" / "_rels");
        write("[Content_Types].xml", "<Types/>");
        write("_rels/.rels", "<Relationships/>");
        write(".hidden", "skipped");
    }
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / "src" / rel).parent_path());
        std::ofstream(root / "src" / rel, std::ios::binary) << text;
    }
    test_support::TempDir temp;
    const fs::path& root = temp.path();
};

}  // namespace

TEST_F(FmPack, PacksEveryPartUnderItsRelativeName) {
    write("word/document.xml", "<w:document xmlns:w=\"urn:w\">文档</w:document>");
    const Result r = pack(root / "src", root / "out" / "生产配方单报表.dot");
    ASSERT_EQ(r.status, 0) << r.output;
    const office::Package p = office::Package::open((root / "out" / "生产配方单报表.dot").string());
    EXPECT_EQ(p.part_names(), (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels",
                                                        "word/document.xml"}));
    EXPECT_EQ(p.part("word/document.xml"), "<w:document xmlns:w=\"urn:w\">文档</w:document>");
}

TEST_F(FmPack, ABrokenPartNamesItsFileLineAndColumn) {
    write("word/document.xml", "<a>\n  <b>\n</a>\n");
    const Result r = pack(root / "src", root / "out.dot");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("word/document.xml:3:"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(root / "out.dot"));
}

TEST_F(FmPack, AFolderWithoutContentTypesIsRefused) {
    fs::remove(root / "src" / "[Content_Types].xml");
    const Result r = pack(root / "src", root / "out.dot");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("[Content_Types].xml"), std::string::npos) << r.output;
}
