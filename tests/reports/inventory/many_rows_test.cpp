// More raw materials than a 16-bit counter holds: each of the inventory report's three exports
// writes all 32,770 rows, the last one and the totals where they belong, and the progress
// window counts to the end.

#include <gtest/gtest.h>

#include <functional>

#include "tests/reports/inventory/inventory_fixture.h"

namespace app::testing {
namespace {

using Cells = std::vector<std::string>;

constexpr long kMany = 32770;

// What a saved file holds: the texts of the first and the last raw material, the number of raw
// materials and the two totals (stock and value).
struct Found {
    Cells first, last;
    size_t rows = 0;
    Cells totals;
};

office::word::DocumentModel word_file(const std::string& path) {
    return office::word::load_docx(office::Package::open(path));
}

// An export and how its file is read back.
struct ManyRowsExport {
    const char* name;
    const char* file;
    const char* progress_title;
    std::function<int(w_inven_brow&, const std::string&)> save;
    std::function<Found(const std::string& path)> read;
};

class InventoryManyRows : public InventoryFixture,
                          public ::testing::WithParamInterface<ManyRowsExport> {
  protected:
    void SetUp() override {
        // Codes 1 to kMany, 2 t each at 1.5 the tonne.
        exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32770) "
            "INSERT INTO material_table (material_code, material_name, plant_name, prj_name, "
            "material_month, material_funit, material_fprice, material_fval) SELECT i, '原料' || "
            "i, ?, 'system', 12, '吨', 1.5, 2 FROM n",
            {{"", kPlant}});
        // The report finds each raw material's latest month by its code: an index on the code
        // keeps that from reading the whole table once per raw material.
        exec("CREATE INDEX material_by_code ON material_table (plant_name, prj_name, "
             "material_code, material_month)");
    }
};

TEST_P(InventoryManyRows, EveryRowIsWritten) {
    const ManyRowsExport& e = GetParam();
    w_inven_brow& w = open();
    ASSERT_EQ(w.dw_1.RowCount(), kMany);
    progress.texts.clear();
    const std::string f = file(e.file);
    ASSERT_EQ(e.save(w, f), 1);
    expect_run_ended();
    EXPECT_TRUE(services->boxes.empty());

    const Found found = e.read(f);
    EXPECT_EQ(found.rows, static_cast<size_t>(kMany));
    EXPECT_EQ(found.first, (Cells{"1", "原料1", "吨", "1.50", "2.00", "3.00"}));
    EXPECT_EQ(found.last, (Cells{"32770", "原料32770", "吨", "1.50", "2.00", "3.00"}));
    EXPECT_EQ(found.totals, (Cells{"65540.00", "98310.00"}));

    // "open", title, count, one number per row, "close".
    ASSERT_EQ(progress.texts.size(), static_cast<size_t>(kMany) + 4);
    EXPECT_EQ(progress.texts[1], std::string("st_title=") + e.progress_title);
    EXPECT_EQ(progress.texts[2], "st_sum=32770");
    EXPECT_EQ(progress.texts[3 + 32767], "st_fin=32768");
    EXPECT_EQ(progress.texts[progress.texts.size() - 2], "st_fin=32770");
}

Cells cells_of(const Cells& row, size_t from, size_t count) {
    return Cells(row.begin() + static_cast<long>(from),
                 row.begin() + static_cast<long>(std::min(row.size(), from + count)));
}

INSTANTIATE_TEST_SUITE_P(
    Exports, InventoryManyRows,
    ::testing::Values(
        ManyRowsExport{
            "table_built_word", "库存.doc", "正在填写原料数据",
            [](w_inven_brow& w, const std::string& f) {
                w.savedocfile1(w.dw_1, f);
                return 1;
            },
            [](const std::string& f) {
                auto m = word_file(f);
                const auto d = test_support::read_table_built(m);
                // The heading, the raw materials, the total line.
                if (d.rows.size() < 3) return Found{};
                return Found{d.rows[1], d.rows[d.rows.size() - 2], d.rows.size() - 2,
                             cells_of(d.rows.back(), 4, 2)};
            }},
        ManyRowsExport{
            "excel_from_its_template", "库存.xls", "正在填写原料采购数据",
            [](w_inven_brow& w, const std::string& f) { return w.savexlsfile(w.dw_1, f); },
            [](const std::string& f) {
                const auto book = office::excel::load_workbook_file(f);
                const auto& s = book->worksheet(1);
                auto row = [&](int r, int from, int to) {
                    Cells out;
                    for (int c = from; c <= to; ++c) out.push_back(s.text(r, c));
                    return out;
                };
                // The raw materials from row 11 on, the totals row below the last.
                Found found;
                int r = 11;
                for (; !s.text(r, 2).empty() && s.text(r, 2) != "合计"; ++r) ++found.rows;
                found.first = row(11, 2, 7);
                found.last = row(r - 1, 2, 7);
                if (s.text(r, 2) == "合计") found.totals = row(r, 6, 7);
                return found;
            }},
        ManyRowsExport{
            "word_from_its_template", "库存模板.doc", "正在填写原料数据",
            [](w_inven_brow& w, const std::string& f) { return w.savedocfile(w.dw_1, f); },
            [](const std::string& f) {
                auto m = word_file(f);
                const auto table = test_support::table_rows(*m.table(2));
                // The heading, the raw materials (the first row has a seventh cell), the total
                // row.
                if (table.size() < 3) return Found{};
                return Found{cells_of(table[1], 0, 6), table[table.size() - 2], table.size() - 2,
                             cells_of(table.back(), 3, 2)};
            }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace app::testing
