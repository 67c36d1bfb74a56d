// Inputs at their bounds: a stored formula too deeply nested to translate, typed numbers beyond
// their decimal column's range, and data files whose values a person could not have typed.

#include <fstream>
#include <string>

#include "tests/sheet/window/sheet_fixture.h"
#include "tests/support/temp_dir.h"

namespace app::testing {
namespace {

constexpr int kCorn = 12, kSoy = 13;

class SheetBounds : public SheetFixture {
  protected:
    // Gives each test one scheme, which lands in sheet row 2 below the price row. It is stored in
    // proportion mode; cases for batch mode switch with rb_2.
    void SetUp() override {
        standard_plant();
        scheme(1, "甲", 100, {{1, 60}, {4, 40}});
    }

    // Types `text` into (row, column) and leaves the cell; answers whether it was accepted.
    bool type_into(w_me_manage& w, long row, int column, const std::string& text) {
        EXPECT_EQ(w.dw_1.key_move(row, column), 1);
        EXPECT_EQ(w.dw_1.type(text), 1);
        // Leaving the cell is what submits the text, so the move must go to another column.
        return w.dw_1.key_move(row, column == kCorn ? kSoy : kCorn) == 1;
    }

    // Reads `content` as a data file into the open sheet's grid.
    void read(w_me_manage& w, const std::string& content) {
        const std::string path = dir.file("in.txt");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the sheet reads it. Binary mode keeps tabs, line ends and Chinese text
        // byte for byte.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        // The answer has to be queued before the event runs, because the handler asks for the file
        // while it is running.
        services->answer_file_dialog(1, path);
        w.trigger_event("dw_readdata");
    }

    test_support::TempDir dir;
};

TEST_F(SheetBounds, AStoredFormulaNestedTooDeeplyOpensTheSheetWithoutIt) {
    // The brackets balance, so depth is the only thing wrong with this formula.
    const std::string deep = std::string(100000, '(') + "{E9}" + std::string(100000, ')');
    // The sheet translates its formulas while opening, so the update must come first.
    exec("UPDATE element_table SET compute_string = :f WHERE element_code = 11", {{"f", deep}});
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->is_open());
    // 蛋+胱氨酸 is the fourth nutrient shown; it has no figures, the others have theirs.
    EXPECT_EQ(w->untranslated_nutrients(), std::vector<int>{4});
    EXPECT_NEAR(item(*w, 2, "prj_cost"), (corn_per_t() * 60 + soy_per_t() * 40) / 100, 1e-9);
}

// Eighteen digits with four decimals leave 14 before the point: 99999999999999 has 14 digits and
// fits, while 100000000000000 and -1e14 need 15 and are refused.
TEST_F(SheetBounds, TypedNumbersBeyondTheirColumnsRangeAreInvalidInput) {
    // The money columns and the batch weight are decimal(4): 18 digits, 4 after the point.
    const struct {
        const char* column;
        bool batch_mode;
        const char* text;
        bool accepted;
    } cases[] = {
        {"prj_unit", true, "1e308", false},     {"prj_unit", false, "1e308", false},
        {"prj_make", false, "1e308", false},    {"prj_sell", false, "1e308", false},
        {"prj_sell", false, "-1e14", false},    {"prj_qita", false, "100000000000000", false},
        {"prj_sell", false, "99999999999999", true}, {"prj_make", false, "-12.5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.text);
        w_me_manage* w = open_sheet();
        ASSERT_NE(w, nullptr);
        if (c.batch_mode) w->rb_2.click();
        // Boxes from opening the sheet or switching the mode must not count as the answer to the
        // edit.
        services->boxes.clear();
        const int column = w->dw_1.column_number(c.column);
        // Read before typing, so that a refused number can be shown to leave the old value in
        // place.
        const rt::Value before = w->dw_1.GetItemNumber(2, column);
        EXPECT_EQ(type_into(*w, 2, column, c.text), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(services->boxes.empty());
            EXPECT_EQ(w->dw_1.GetItemNumber(2, column).as_double(), rt::Double(c.text));
        } else {
            EXPECT_EQ(box_texts(), std::vector<std::string>{"错误|输入值不合法，请重新输入 ！"});
            EXPECT_EQ(w->dw_1.GetItemNumber(2, column), before);
        }
        w->dw_1.AcceptText();  // drops the refused edit, so that the sheet closes quietly
        ctx->runtime.Close(*w);
    }
}

TEST_F(SheetBounds, AFileWithAValueThatCouldNotBeTypedAddsNothing) {
    const std::string head = "prj_num\tprj_hname\tprj_unit\tmcode_1\tmcode_4\n";
    // Ten megabytes for one field, to show that an extreme length ends in the ordinary message
    // too.
    const std::string long_name(10 * 1024 * 1024, 'x');
    // The name limit counts two bytes per Chinese character: 15 characters make 30 bytes and pass,
    // and one more x makes 31. Amounts are held against 100 in proportion mode and against the
    // weight in their own row in batch mode, so 250 fits a weight of 500 but not one of 200.
    const struct {
        const char* what;
        bool batch_mode;
        std::string content;
        std::string message;  // "" when the file is read
    } cases[] = {
        {"a negative proportion", false, head + "7\t乙\t100\t60\t40\n8\t丙\t100\t-55\t40\n",
         "数据文件错误：第 3 行列 mcode_1（玉米）的值不合法 ！"},
        {"a negative batch weight", true, head + "7\t乙\t-100\t60\t40\n",
         "数据文件错误：第 2 行列 prj_unit 的值不合法 ！"},
        {"a proportion beyond its column's range", false, head + "7\t乙\t100\t1e308\t40\n",
         "数据文件错误：第 2 行列 mcode_1（玉米）的数值超出范围 ！"},
        {"a proportion above 100", false, head + "7\t乙\t100\t60\t100.01\n",
         "数据文件错误：第 2 行列 mcode_4（豆粕）的值不合法 ！"},
        {"an amount above its row's batch weight", true, head + "7\t乙\t200\t150\t250\n",
         "数据文件错误：第 2 行列 mcode_4（豆粕）的值不合法 ！"},
        {"a scheme name longer than its column", false,
         head + "7\t" + long_name + "\t100\t60\t40\n",
         "数据文件错误：第 2 行列 prj_hname（方案名称）的文字超过 30 个字节 ！"},
        {"31 bytes of Chinese", false, head + "7\t一二三四五六七八九十一二三四五x\t100\t60\t40\n",
         "数据文件错误：第 2 行列 prj_hname（方案名称）的文字超过 30 个字节 ！"},
        {"a column the sheet does not have", false,
         "prj_num\tprj_hname\tmcode_3\n7\t乙\t10\n",
         "数据文件格式错误：第 1 行的列名“mcode_3”不是本表格的列 ！"},
        {"amounts within the batch weight", true, head + "7\t乙\t500\t250\t250\n", ""},
        {"30 bytes of Chinese", false, head + "7\t一二三四五六七八九十一二三四五\t100\t60\t40\n",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w_me_manage* w = open_sheet();
        ASSERT_NE(w, nullptr);
        // The mode has to be set before the file is read, since it decides which limit applies to
        // the amounts.
        if (c.batch_mode) w->rb_2.click();
        services->boxes.clear();
        const long rows = w->dw_1.RowCount();
        // Together with the row count this shows that a refused file neither adds a row nor marks
        // an existing one as changed.
        const long modified = w->dw_1.modified_count();
        read(*w, c.content);
        if (c.message.empty()) {
            EXPECT_TRUE(services->boxes.empty()) << ::testing::PrintToString(box_texts());
            // Each accepted file holds a single scheme, hence exactly one more row.
            EXPECT_EQ(w->dw_1.RowCount(), rows + 1);
        } else {
            EXPECT_EQ(box_texts(), std::vector<std::string>{"错误|" + c.message});
            EXPECT_EQ(w->dw_1.RowCount(), rows);
            EXPECT_EQ(w->dw_1.modified_count(), modified);
        }
        ctx->runtime.Close(*w);
    }
}

}  // namespace
}  // namespace app::testing
