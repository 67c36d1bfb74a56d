// More purchases than a 16-bit counter holds: each of the purchase statistics report's three
// exports writes all 32,770 purchases, the last one and the summary where they belong, and the
// progress window counts to the end.

#include <gtest/gtest.h>

#include <functional>

#include "tests/reports/stats/stats_fixture.h"

namespace app::testing {
namespace {

using Cells = std::vector<std::string>;

constexpr long kMany = 32770;

// What a saved file holds: the texts of the first and the last purchase, the number of
// purchases and the summary line.
struct Found {
    Cells first, last;
    size_t rows = 0;
    Cells summary;
};

office::word::DocumentModel word_file(const std::string& path) {
    return office::word::load_docx(office::Package::open(path));
}

// An export and how its file is read back.
struct ManyRowsExport {
    const char* name;
    const char* file;
    const char* code;  // the code column's text
    std::function<int(w_inventmat_graph_broz&, const std::string&)> save;
    std::function<Found(const std::string& path)> read;
};

class StatsManyRows : public StatsFixture, public ::testing::WithParamInterface<ManyRowsExport> {
  protected:
    void SetUp() override {
        // Corn bought kMany times in the period, 1.5 t each at 2 the tonne.
        exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32770) "
            "INSERT INTO plant_material_table (plant_name, material_code, material_name, "
            "material_unit, material_price, material_val, material_date) SELECT ?, 101, '玉米', "
            "'吨', 2, 1.5, '2026-11-15' FROM n",
            {{"", kPlant}});
    }
};

TEST_P(StatsManyRows, EveryPurchaseIsWritten) {
    const ManyRowsExport& e = GetParam();
    w_inventmat_graph_broz& w = open_report();
    ASSERT_EQ(cw1(w).RowCount(), kMany);
    progress.texts.clear();
    const std::string f = file(e.file);
    ASSERT_EQ(e.save(w, f), 1);
    expect_run_ended();
    EXPECT_TRUE(services->boxes.empty());

    const Found found = e.read(f);
    const Cells purchase{e.code, "玉米", "吨", "2.00", "1.50", "3.00", "2026-11-15"};
    EXPECT_EQ(found.rows, static_cast<size_t>(kMany));
    EXPECT_EQ(found.first, purchase);
    EXPECT_EQ(found.last, purchase);
    EXPECT_EQ(found.summary, (Cells{"平均价格(吨):", "2.00", "总购入量(吨):", "49155.00",
                                    "总价值:", "98310.00"}));

    // "open", title, count, one number per purchase, "close".
    ASSERT_EQ(progress.texts.size(), static_cast<size_t>(kMany) + 4);
    EXPECT_EQ(progress.texts[1], "st_title=正在填写原料采购数据");
    EXPECT_EQ(progress.texts[2], "st_sum=32770");
    EXPECT_EQ(progress.texts[3 + 32767], "st_fin=32768");
    EXPECT_EQ(progress.texts[progress.texts.size() - 2], "st_fin=32770");
}

INSTANTIATE_TEST_SUITE_P(
    Exports, StatsManyRows,
    ::testing::Values(
        ManyRowsExport{"table_built_word", "采购统计.doc", kCornCode,
                       [](w_inventmat_graph_broz& w, const std::string& f) {
                           w.savedocfile1(w.dw_1, f);
                           return 1;
                       },
                       [](const std::string& f) {
                           auto m = word_file(f);
                           const auto d = test_support::read_table_built(m);
                           // The heading, the purchases, the summary line.
                           if (d.rows.size() < 3) return Found{};
                           return Found{d.rows[1], d.rows[d.rows.size() - 2], d.rows.size() - 2,
                                        d.rows.back()};
                       }},
        ManyRowsExport{"excel_from_its_template", "采购统计.xls", kCornCode,
                       [](w_inventmat_graph_broz& w, const std::string& f) {
                           return w.savexlsfile(w.dw_1, f);
                       },
                       [](const std::string& f) {
                           const auto book = office::excel::load_workbook_file(f);
                           const auto& s = book->worksheet(1);
                           auto row = [&](int r, int from, int to) {
                               Cells out;
                               for (int c = from; c <= to; ++c) out.push_back(s.text(r, c));
                               return out;
                           };
                           // The purchases from row 12 on, the summary below the last.
                           Found found;
                           int r = 12;
                           for (; s.text(r, 2) == kCornCode; ++r) ++found.rows;
                           found.first = row(12, 2, 8);
                           found.last = row(r - 1, 2, 8);
                           found.summary = row(r, 2, 7);
                           return found;
                       }},
        ManyRowsExport{"word_from_its_template", "采购统计模板.doc", "101",
                       [](w_inventmat_graph_broz& w, const std::string& f) {
                           return w.savedocfile(w.dw_1, f);
                       },
                       [](const std::string& f) {
                           auto m = word_file(f);
                           const auto table = test_support::table_rows(*m.table(2));
                           // The heading, the purchases, the summary row.
                           if (table.size() < 3) return Found{};
                           return Found{table[1], table[table.size() - 2], table.size() - 2,
                                        table.back()};
                       }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace app::testing
