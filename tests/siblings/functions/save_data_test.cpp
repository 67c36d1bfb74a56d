// dwsaveasdata in the five types of dwsavedataall: TXT as the data file that dwreaddata reads
// back, the others as the grid's own save-as writes them.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/grid/engine/datastore.h"
#include "platform/siblings/functions.h"
#include "tests/support/plant_fixture.h"
#include "tests/support/temp_dir.h"

namespace sib {
namespace {

namespace fs = std::filesystem;

class SaveData : public test_support::PlantFixture {
  protected:
    SaveData() : PlantFixture({.plant = "甲厂"}) {
        ctx->clock = [] { return rt::DateTime{{2026, 12, 21}, 9, 0, 0, 0}; };
        std::string error;
        EXPECT_EQ(
            grid.Create("release 5;\ndatawindow(units=0 )\n"
                        "table( column=(type=long name=num dbname=\"t.num\" )\n"
                        " column=(type=char(30) name=txt dbname=\"t.txt\" )\n"
                        " column=(type=decimal(2) name=amount dbname=\"t.amount\" )\n"
                        " retrieve=\"SELECT num, txt, amount FROM t\" )\n"
                        "text(band=header text=\"名称\" name=txt_t x=\"5\" y=\"4\" width=\"300\" "
                        "height=\"60\" )\n",
                        error),
            1)
            << error;
        const struct {
            int64_t num;
            const char* txt;
            double amount;
        } rows[] = {{1, "玉米, 一级", 12.5}, {2, "=豆粕", -3}};
        for (const auto& r : rows) {
            const long row = grid.InsertRow(0);
            grid.SetItem(row, "num", r.num);
            grid.SetItem(row, "txt", r.txt);
            grid.SetItem(row, "amount", r.amount);
        }
    }
    int save_data(const std::string& path) {
        services->answer_file_dialog(1, path);
        return dwsaveasdata(*ctx, grid);
    }
    int save_all(const std::string& path) {
        services->answer_file_dialog(1, path);
        return dwsavedataall(*ctx, grid, true);
    }

    dw::DataStore grid;
    test_support::TempDir dir;
};

TEST_F(SaveData, OffersTheFiveTypesAndWritesTheOneTheNameNames) {
    ASSERT_EQ(save_data(dir.file("数据.txt")), 1);
    const auto& d = services->file_dialogs.back();
    EXPECT_EQ(d.title, "数据存储");
    EXPECT_EQ(d.filter, grid_file_filter());
    EXPECT_EQ(d.default_extension, "TXT");
    // TXT: the data file, column names first, every value as it is.
    EXPECT_EQ(test_support::read_file(dir.file("数据.txt")),
              "num\ttxt\tamount\n1\t玉米, 一级\t12.5\n2\t=豆粕\t-3\n");

    // The other four exactly as dwsavedataall writes them (with the headings).
    fs::create_directory(dir.file("all"));
    for (const char* name : {"数据.csv", "数据.DBF", "数据.wks", "数据.htm"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(save_data(dir.file(name)), 1);
        ASSERT_EQ(save_all(dir.file(std::string("all/") + name)), 1);
        EXPECT_EQ(test_support::read_file(dir.file(name)),
                  test_support::read_file(dir.file(std::string("all/") + name)));
    }
    EXPECT_EQ(test_support::read_file(dir.file("数据.csv")),
              "\xEF\xBB\xBFnum,名称,amount\r\n1,\"玉米, 一级\",12.5\r\n2,'=豆粕,-3\r\n");
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(SaveData, TheTextFileReadsBackValueForValue) {
    ASSERT_EQ(save_data(dir.file("数据.TXT")), 1);
    services->answer_file_dialog(1, dir.file("数据.TXT"));
    ASSERT_EQ(dwreaddata(*ctx, grid), 2);
    ASSERT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.GetItemString(4, "txt").as_string(), "=豆粕");
    EXPECT_DOUBLE_EQ(grid.GetItemNumber(3, "amount").as_double(), 12.5);
}

TEST_F(SaveData, ANameOfAnotherTypeSavesNothingAndSaysWhy) {
    for (const char* name : {"数据.xls", "数据.dat", "数据"}) {
        SCOPED_TRACE(name);
        services->boxes.clear();
        EXPECT_EQ(save_data(dir.file(name)), -1);
        EXPECT_EQ(box_texts(), std::vector<std::string>{
                                   "警告|只能存为 TXT、CSV、DBF、WKS 或 HTM 格式的文件 ！"});
    }
    EXPECT_TRUE(dir.files().empty());
}

TEST_F(SaveData, AFailedSaveNamesTheFileAndTheCause) {
    for (const char* name : {"没有/数据.txt", "没有/数据.csv"}) {
        SCOPED_TRACE(name);
        services->boxes.clear();
        EXPECT_EQ(save_data(dir.file(name)), -1);
        EXPECT_EQ(box_texts(),
                  std::vector<std::string>{"警告|文件存储错误 ！\n文件“" + dir.file(name) +
                                           "”不能保存：文件夹不存在"});
    }
}

}  // namespace
}  // namespace sib
