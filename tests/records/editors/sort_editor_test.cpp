// The raw-material sort-value editor: the plant's rows of the month, rows read from a data
// file stamped with the plant, 'system' and the month shown, editing, storing and leaving.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/headless_services.h"
#include "records_fixture.h"
#include "tests/support/temp_dir.h"

namespace app::testing {
namespace {

using Strings = std::vector<std::string>;

class SortEditorTest : public RecordsFixture {
  protected:
    w_mat_sort_for* open_editor() { return open_sheet<w_mat_sort_for>("w_mat_sort_for"); }

    // The plant's stored sort values as "plant/scheme/month/code=value", in key order.
    Strings stored() {
        return column(
            "SELECT plant_name || '/' || prj_name || '/' || material_month || '/' || "
            "material_code || '=' || material_sortval FROM material_sort_table ORDER BY "
            "plant_name, prj_name, material_month, material_code");
    }

    // A data file as dwsaveasdata writes it for this grid, read by the next read-data command.
    void data_file(const std::string& lines) {
        const std::string path = dir.file("排序值.txt");
        test_support::write_file(path,
                                 "plant_name\tprj_name\tmaterial_month\tmaterial_code\t"
                                 "material_name\tmaterial_sortval\n" +
                                     lines);
        services->answer_file_dialog(1, path);
    }

    test_support::TempDir dir;
};

TEST_F(SortEditorTest, ShowsThePlantsSystemRowsOfTheMonth) {
    sort_value(2, 20);
    sort_value(1, 10);
    sort_value(3, 30, 11);
    sort_value(4, 40, 12, kOtherPlant);
    sort_value(5, 50, 12, kPlant, "方案甲");
    ctx->cproject = "方案甲";
    w_mat_sort_for* w = open_editor();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Title(), "原料排序值输入");
    EXPECT_EQ(grid_column(w->dw_1, "material_code"), (Strings{"1", "2"}));
    EXPECT_EQ((std::vector<std::string>{w->aplant, w->aproject}),
              (std::vector<std::string>{kPlant, "方案甲"}));
    EXPECT_EQ(w->amonth, 12);
    EXPECT_TRUE(w->dw_1.has_focus());
    EXPECT_EQ(frame->menu().sheet_kind(), sib::kDataEntrySheet);
    // Only the sort value is edited.
    for (int col = 1; col <= static_cast<int>(w->dw_1.columns().size()); ++col) {
        const std::string& name = w->dw_1.columns()[col - 1].name;
        EXPECT_EQ(w->dw_1.column_editable(col), name == "material_sortval") << name;
    }
}

TEST_F(SortEditorTest, RowsReadAreStampedWithThePlantSystemAndTheMonthShown) {
    sort_value(1, 10);
    sort_value(2, 20);
    w_mat_sort_for* w = open_editor();
    ctx->cmonth = 3;  // the working context moves on; the sheet keeps its month
    data_file(
        "别的饲料厂\t方案乙\t5\t7\t鱼粉\t70\n"
        "\t\t\t8\t石粉\t80\n");
    frame->menu_select("m_readdata");
    EXPECT_EQ(grid_column(w->dw_1, "material_code"), (Strings{"1", "2", "7", "8"}));
    for (long r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(rt::String(w->dw_1.GetItem(r, "plant_name")), kPlant);
        EXPECT_EQ(rt::String(w->dw_1.GetItem(r, "prj_name")), "system");
        EXPECT_EQ(rt::String(w->dw_1.GetItem(r, "material_month")), "12");
    }
    // The rows that were there are untouched.
    EXPECT_EQ(w->dw_1.item_status(1, 0, dw::Buffer::Primary), dw::RowStatus::NotModified);
    EXPECT_EQ(w->dw_1.item_status(2, 0, dw::Buffer::Primary), dw::RowStatus::NotModified);

    w->cb_1.click();
    EXPECT_TRUE(services->boxes.empty());
    EXPECT_EQ(stored(), (Strings{"测试饲料厂/system/12/1=10.0", "测试饲料厂/system/12/2=20.0",
                                 "测试饲料厂/system/12/7=70.0", "测试饲料厂/system/12/8=80.0"}));
}

TEST_F(SortEditorTest, RowsReadStayOutOfTheDatabaseUntilStored) {
    sort_value(1, 10);
    w_mat_sort_for* w = open_editor();
    data_file("x\ty\t1\t9\t玉米\t5\n");
    w->trigger_event("dw_readdata");
    EXPECT_EQ(w->dw_1.RowCount(), 2);
    EXPECT_EQ(stored(), (Strings{"测试饲料厂/system/12/1=10.0"}));
    w->cb_2.click();  // 退出: no question, nothing stored
    EXPECT_EQ(ctx->runtime.global_reference("w_mat_sort_for"), nullptr);
    EXPECT_TRUE(services->boxes.empty());
    EXPECT_EQ(stored(), (Strings{"测试饲料厂/system/12/1=10.0"}));
}

TEST_F(SortEditorTest, AReadThatAddsNoRowStampsNothing) {
    sort_value(1, 10);
    w_mat_sort_for* w = open_editor();
    services->answer_file_dialog(0);  // cancelled
    w->trigger_event("dw_readdata");
    data_file("");  // a file with the header only
    w->trigger_event("dw_readdata");
    EXPECT_EQ(w->dw_1.RowCount(), 1);
    EXPECT_EQ(w->dw_1.modified_count(), 0);
}

// The save command's other formats head every column in Chinese, the key columns the grid
// does not show too; the data file keeps the names its read command matches.
TEST_F(SortEditorTest, SavedFilesHeadTheirColumnsInChinese) {
    sort_value(1, 10);
    w_mat_sort_for* w = open_editor();
    const struct {
        const char* name;
        const char* first_line;
    } cases[] = {
        {"排序值.csv", "\xEF\xBB\xBF工厂名称,配方名称,月份,原料编码,原料名称,排序值\r\n"},
        {"排序值.txt", "plant_name\tprj_name\tmaterial_month\tmaterial_code\tmaterial_name\t"
                       "material_sortval\n"},
    };
    for (const auto& c : cases) {
        services->answer_file_dialog(1, dir.file(c.name));
        w->trigger_event("dw_savedata");
        const std::string text = test_support::read_file(dir.file(c.name));
        EXPECT_EQ(text.substr(0, text.find('\n') + 1), c.first_line) << c.name;
    }
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(SortEditorTest, EditedSortValuesAreStored) {
    sort_value(1, 10);
    sort_value(2, 20);
    w_mat_sort_for* w = open_editor();
    w->dw_1.click(2, "material_sortval");
    w->dw_1.type("25.5");
    w->cb_1.click();
    EXPECT_EQ(stored(), (Strings{"测试饲料厂/system/12/1=10.0", "测试饲料厂/system/12/2=25.5"}));
    EXPECT_EQ(w->dw_1.modified_count(), 0);
    w->cb_1.click();  // nothing pending: commits quietly
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(SortEditorTest, AnInvalidEntryShowsOneErrorBox) {
    sort_value(1, 10);
    sort_value(2, 20);
    w_mat_sort_for* w = open_editor();
    w->dw_1.click(1, "material_sortval");
    w->dw_1.type("十");
    w->dw_1.key_down();
    EXPECT_EQ(box_texts(), Strings{"错误|输入值不合法，请重新输入 ！"});
    EXPECT_EQ(w->dw_1.GetRow(), 1);  // the focus stays in the cell
    EXPECT_EQ(rt::String(w->dw_1.GetItem(1, "material_sortval")), "10");
}

TEST_F(SortEditorTest, AFailedStoreRollsBackAndKeepsTheRowsInTheGrid) {
    sort_value(1, 10);
    w_mat_sort_for* w = open_editor();
    // Two rows, the second for a raw material the month already has.
    data_file("\t\t\t9\t玉米\t90\n\t\t\t1\t玉米\t15\n");
    w->trigger_event("dw_readdata");
    w->cb_1.click();
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].title, "错误");
    EXPECT_EQ(stored(), (Strings{"测试饲料厂/system/12/1=10.0"}));
    EXPECT_EQ(w->dw_1.RowCount(), 3);
    EXPECT_EQ(w->dw_1.modified_count(), 2);
    // Corrected, the rows store.
    w->dw_1.DeleteRow(3);
    w->cb_1.click();
    EXPECT_EQ(stored(), (Strings{"测试饲料厂/system/12/1=10.0", "测试饲料厂/system/12/9=90.0"}));
}

}  // namespace
}  // namespace app::testing
