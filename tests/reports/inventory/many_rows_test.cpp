// More raw materials than a 16-bit counter holds: each of the inventory report's three exports
// writes all 32,770 rows, the last one and the totals where they belong, and the progress
// window counts to the end.

#include "tests/reports/many_rows.h"

#include <gtest/gtest.h>

#include "tests/reports/inventory/inventory_fixture.h"

namespace app::testing {
namespace {

using Cells = std::vector<std::string>;
using Export = ManyRowsExport<w_inven_brow>;

class InventoryManyRows : public InventoryFixture, public ::testing::WithParamInterface<Export> {
  protected:
    void SetUp() override {
        // Codes 1 to kMany, 2 t each at 1.5 the tonne.
        exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO material_table (material_code, material_name, plant_name, prj_name, "
            "material_month, material_funit, material_fprice, material_fval) SELECT i, '原料' || "
            "i, ?, 'system', 12, '吨', 1.5, 2 FROM n",
            {{"", int64_t{kMany}}, {"", kPlant}});
    }
};

TEST_P(InventoryManyRows, EveryRowIsWritten) {
    const Export& e = GetParam();
    w_inven_brow& w = open();
    ASSERT_EQ(w.dw_1.RowCount(), kMany);
    progress.texts.clear();
    const std::string f = file(e.file);
    ASSERT_EQ(e.save(w, f), 1);
    expect_run_ended();
    EXPECT_TRUE(services->boxes.empty());

    const ManyRowsFound found = e.read(f);
    EXPECT_EQ(found.rows, static_cast<size_t>(kMany));
    EXPECT_EQ(found.first, (Cells{"1", "原料1", "吨", "1.50", "2.00", "3.00"}));
    EXPECT_EQ(found.last, (Cells{"32770", "原料32770", "吨", "1.50", "2.00", "3.00"}));
    EXPECT_EQ(found.below, (Cells{"65540.00", "98310.00"}));  // the stock and its value
    expect_progress_to_the_end(progress.texts, e.progress_title);
}

INSTANTIATE_TEST_SUITE_P(
    Exports, InventoryManyRows,
    ::testing::Values(
        // The total line: its stock and value in cells 5 and 6.
        Export{"table_built_word", "库存.doc", "正在填写原料数据",
               [](w_inven_brow& w, const std::string& f) {
                   w.savedocfile1(w.dw_1, f);
                   return 1;
               },
               [](const std::string& f) { return found_in_table_built(f, 4, 2); }},
        // The raw materials from row 11 on, in columns 2 to 7; the totals row below the last.
        Export{"excel_from_its_template", "库存.xls", "正在填写原料采购数据",
               [](w_inven_brow& w, const std::string& f) { return w.savexlsfile(w.dw_1, f); },
               [](const std::string& f) {
                   return found_in_workbook(
                       f, 11, 2, 7,
                       [](const std::string& cell) { return !cell.empty() && cell != "合计"; }, 6,
                       7);
               }},
        // The first raw material's row has a seventh cell; the total row's are 4 and 5.
        Export{"word_from_its_template", "库存模板.doc", "正在填写原料数据",
               [](w_inven_brow& w, const std::string& f) { return w.savedocfile(w.dw_1, f); },
               [](const std::string& f) { return found_in_template_table(f, 6, 3, 2); }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace app::testing
