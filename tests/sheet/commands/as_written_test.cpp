// Values the sheet's commands take as they are written: an empty proportion of an imported
// scheme stays empty, and the report tells schemes apart by their labels as written, blanks
// included.

#include <gtest/gtest.h>

#include <set>

#include "tests/sheet/commands/commands_fixture.h"

namespace app::testing {
namespace {

class AsWritten : public CommandsFixture {
  protected:
    void SetUp() override { report_plant(); }
};

// The scheme's soybean meal has no proportion: the new row and the calculator hold none for it,
// and the cost counts the raw materials that have one.
TEST_F(AsWritten, AnEmptyProportionIsImportedEmpty) {
    formula_scheme("缺配比料", {{1, 60}, {2, 25}, {3, 15}});
    exec(
        "UPDATE material_table SET material_rper = NULL WHERE prj_name = '缺配比料' AND "
        "material_code = 2");
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    services->drive_modal([](rt::Window& d) { static_cast<w_me_reals_sel_p&>(d).cb_1.click(); });
    w->cb_10.click();
    const long r = w->dw_1.RowCount();
    ASSERT_EQ(rt::text_or_empty(w->dw_1.GetItemString(r, "prj_hname")), "缺配比料");
    EXPECT_TRUE(w->dw_1.ObjectData(r, kSoy).is_null());
    EXPECT_TRUE(w->dw_2.GetItemNumber(kSoy - kCorn + 1, "material_table_material_hper").is_null());
    EXPECT_DOUBLE_EQ(cell(*w, r, kCorn), 60);
    EXPECT_DOUBLE_EQ(cell(*w, r, kBran), 15);
    EXPECT_DOUBLE_EQ(cell(*w, r, kPremix), 0);  // not in the scheme
    EXPECT_NEAR(item(*w, r, "prj_cost"), (2650 * 60 + 1900 * 15) / 100.0, 1e-9);
}

struct LabelCase {
    const char* name;
    const char* copy_name;  // the name of a copy of scheme 42 "乙", ticked with it
};

class DistinctLabels : public AsWritten, public ::testing::WithParamInterface<LabelCase> {};

// Two schemes numbered 42 whose names differ only in a blank make two columns of the report.
TEST_P(DistinctLabels, MakeTwoColumnsOfTheReport) {
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dw_1.SetRow(row_of(*w, 42)), 1);
    w->cb_9.click();
    const long copy = w->dw_1.GetRow();
    w->dw_1.SetItem(copy, "prj_hname", GetParam().copy_name);
    tick(*w, {42});
    w->dw_1.SetItem(copy, "prj_rep7", 1);
    answer_prices(0);
    services->boxes.clear();
    w->cb_5.click();
    EXPECT_TRUE(services->boxes.empty()) << box_texts().front();
    EXPECT_EQ(report.opened, 1);
    EXPECT_EQ(report.selnum, 2);
    for (const char* table : {"me_tmp_table", "tmp_table"}) {
        SCOPED_TRACE(table);
        std::set<std::string> labels;
        for (const auto& row :
             rows_of(ctx->sqlca, std::string("SELECT DISTINCT prj_name FROM ") + table)) {
            labels.insert(rt::text_or_empty(row[0]));
        }
        EXPECT_EQ(labels, (std::set<std::string>{" 42 \r\n乙",
                                                 std::string(" 42 \r\n") + GetParam().copy_name}));
    }
}

INSTANTIATE_TEST_SUITE_P(Names, DistinctLabels,
                         ::testing::Values(LabelCase{"trailing_blank", "乙 "},
                                           LabelCase{"leading_blank", " 乙"},
                                           LabelCase{"blanks_both_sides", " 乙 "}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace app::testing
