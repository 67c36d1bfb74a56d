// dwsavedataall: the grid's own save-as by the file's extension, the replace question, and
// what a failed or refused save leaves.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/grid/engine/datastore.h"
#include "platform/grid/saveas/table_from.h"
#include "platform/siblings/functions.h"
#include "tests/support/plant_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

class SaveDataAllTest : public test_support::PlantFixture {
  protected:
    SaveDataAllTest() : PlantFixture({.plant = "测试饲料厂", .dataobjects = true}) {
        EXPECT_EQ(grid.DataObject("dw_invent_prjall"), 1);
        const struct {
            const char* name;
            double val;
        } rows[] = {{"肉鸡前期料", 1000}, {"蛋鸡料, 高峰期", 2000}};
        for (const auto& r : rows) {
            const long row = grid.InsertRow(0);
            grid.SetItem(row, "make_no", static_cast<int64_t>(row));
            grid.SetItem(row, "prj_name", r.name);
            grid.SetItem(row, "prj_unit", "千克");
            grid.SetItem(row, "prj_val", r.val);
            grid.SetItem(row, "prj_date", rt::Date{2026, 12, static_cast<int>(row)});
        }
    }

    int save(const std::string& path, bool headings = true) {
        services->answer_file_dialog(1, path);
        return sib::dwsavedataall(*ctx, grid, headings);
    }

    dw::DataStore grid;
    TempDir dir;
};

TEST_F(SaveDataAllTest, TheExtensionChoosesTheGridsOwnFormat) {
    struct Case {
        const char* name;
        int type;
    } cases[] = {{"生产.txt", 1}, {"生产.TXT", 1}, {"a.b.Csv", 2},
                 {"生产.dbf", 7}, {"生产.WKS", 4}, {"生产.htm", 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sib::grid_file_type(c.name), c.type);
        ASSERT_EQ(save(dir.file(c.name)), 1);
        // Exactly what the grid's own save-as writes, with the headings (an HTML page is
        // titled by the file's name).
        fs::create_directories(dir.file("expected"));
        const std::string expected = dir.file(std::string("expected/") + c.name);
        std::string error;
        ASSERT_EQ(dw::saveas::SaveAs(grid, expected, c.type, true, error, ctx->today()), 1)
            << error;
        EXPECT_EQ(read_file(dir.file(c.name)), read_file(expected));
        fs::remove(dir.file(c.name));
    }
    const auto& d = services->file_dialogs.front();
    EXPECT_TRUE(d.save);
    EXPECT_EQ(d.title, "选择文件");
    EXPECT_EQ(d.default_extension, "TXT");
    EXPECT_EQ(d.filter, sib::grid_file_filter());
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(SaveDataAllTest, HeadingsOnlyWhenAsked) {
    ASSERT_EQ(save(dir.file("a.txt"), false), 1);
    const std::string text = read_file(dir.file("a.txt"));
    EXPECT_EQ(text.find("配方名称"), std::string::npos);
    EXPECT_EQ(text.rfind("1\t肉鸡前期料\t千克\t1000", 0), 0u) << text;
    ASSERT_EQ(save(dir.file("b.txt"), true), 1);
    EXPECT_EQ(read_file(dir.file("b.txt")).rfind("记录号\t配方名称\t", 0), 0u);
}

TEST_F(SaveDataAllTest, AnotherExtensionSavesNothingAndSaysWhy) {
    for (const char* name : {"生产.html", "生产.doc", "生产.xls", "生产", "生产.", "txt"}) {
        SCOPED_TRACE(name);
        services->boxes.clear();
        EXPECT_EQ(sib::grid_file_type(name), 0);
        EXPECT_EQ(save(dir.file(name)), -1);
        EXPECT_FALSE(fs::exists(dir.file(name)));
        EXPECT_EQ(box_texts(), std::vector<std::string>{
                                   "警告|只能存为 TXT、CSV、DBF、WKS 或 HTM 格式的文件 ！"});
    }
}

TEST_F(SaveDataAllTest, AnExistingFileIsReplacedOnlyAfterYes) {
    const std::string path = dir.file("生产.csv");
    write_file(path, "old");
    services->answer_message_box(2);
    EXPECT_EQ(save(path), 0);
    EXPECT_EQ(read_file(path), "old");
    services->answer_message_box(1);
    EXPECT_EQ(save(path), 1);
    EXPECT_NE(read_file(path).find("肉鸡前期料"), std::string::npos);
    ASSERT_EQ(services->boxes.size(), 2u);
    for (const auto& b : services->boxes) {
        EXPECT_EQ(b.title + "|" + b.text, "警告|文件存在，替换该文件 ？");
        EXPECT_EQ(b.buttons, rt::Buttons::YesNo);
    }
}

TEST_F(SaveDataAllTest, AFailedSaveSaysSoAndLeavesWhatWasThere) {
    // A folder that does not exist, and a name taken by a folder.
    fs::create_directory(dir.file("taken.txt"));
    write_file(dir.file("taken.txt/inside"), "kept");
    for (auto [path, cause] : {std::pair{dir.file("missing/生产.txt"), "文件夹不存在"},
                               std::pair{dir.file("taken.txt"), "已有同名的文件夹"}}) {
        SCOPED_TRACE(path);
        services->boxes.clear();
        services->answer_message_box(1);  // replace: yes, where asked
        EXPECT_EQ(save(path), -1);
        EXPECT_EQ(box_texts().back(), "警告|文件存储错误 ！\n文件“" + path + "”不能保存：" + cause);
    }
    EXPECT_EQ(read_file(dir.file("taken.txt/inside")), "kept");
}

TEST_F(SaveDataAllTest, CancelledDialogWritesNothing) {
    services->answer_file_dialog(0);
    EXPECT_EQ(sib::dwsavedataall(*ctx, grid, true), 0);
    EXPECT_TRUE(services->boxes.empty());
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
