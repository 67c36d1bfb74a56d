// The purchase report's exports when things go wrong or values are missing: a server that is
// not installed, a missing template, a raw material without catalogue data and a name with tabs
// and line breaks; the save command handing DOC and XLS to the exports; the office suite
// opening every saved file.

#include <gtest/gtest.h>

#include "tests/grid/render/render_fixture.h"
#include "tests/reports/purchase/purchase_fixture.h"
#include "tests/support/libreoffice.h"

namespace app::testing {
namespace {

using PurchaseFailures = PurchaseFixture;

TEST_F(PurchaseFailures, AServerThatIsNotInstalledIsNamedOnceAndNothingIsWritten) {
    standard_records();
    expect_each_export_without_its_server(open());
}

TEST_F(PurchaseFailures, AMissingTemplateEndsTheExportAndKeepsTheOldFile) {
    standard_records();
    expect_each_template_export_without_its_template(open());
}

TEST_F(PurchaseFailures, TheSaveCommandHandsDocAndXlsToTheExportsWithTheFullPath) {
    standard_records();
    w_invent_matall& w = open();
    const std::string doc = file("采购.DOC"), xls = file("采购.xls");
    save_with_the_command(w, doc);
    save_with_the_command(w, xls);
    EXPECT_TRUE(services->boxes.empty());
    auto m = word_file(doc);
    ASSERT_NE(m.table(1), nullptr);
    EXPECT_EQ(m.table(1)->rows[0].cells[0].text(), "配方工厂：");
    ASSERT_NE(m.table(2), nullptr) << "the table-built document";
    EXPECT_EQ(office::excel::load_workbook_file(xls)->worksheet(2).text(8, 2), "豆粕");
}

// A purchase of a raw material missing from the catalogue (no code text, no stock) whose name
// holds a tab and a line break and whose unit is missing: empty cells, one line each.
TEST_F(PurchaseFailures, MissingValuesWriteEmptyCellsAndEveryValueStaysOneLine) {
    exec(
        "INSERT INTO plant_material_table (plant_name, material_code, material_name, "
        "material_unit, material_price, material_val, material_date) VALUES (?, 150, ?, NULL, "
        "2, 3, '2026-12-08')",
        {{"", kPlant}, {"", "新\t原料\r\n甲"}});
    w_invent_matall& w = open();
    ASSERT_EQ(child(w, "cwx").RowCount(), 1);
    const Cells summary = {"", "新 原料  甲", "3.00", "6.00", ""};
    const Cells detail = {"", "新 原料  甲", "3.00", "", "2.00", "2026-12-08"};

    w.savedocfile1(w.dw_1, file("a.doc"));
    auto doc = word_file(file("a.doc"));
    const std::vector<Cells> rows = test_support::rows_after_info(doc);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[1], summary);
    EXPECT_EQ(rows[4], detail);
    EXPECT_EQ(rows[6], (Cells{"", "库存量(吨)", "", "", "", ""}));

    ASSERT_EQ(w.savexlsfile(w.dw_1, file("a.xls")), 1);
    const auto book = office::excel::load_workbook_file(file("a.xls"));
    Cells row;
    for (int c = 2; c <= 6; ++c) row.push_back(book->worksheet(1).text(13, c));
    EXPECT_EQ(row, summary);
    row.clear();
    for (int c = 1; c <= 6; ++c) row.push_back(book->worksheet(2).text(4, c));
    EXPECT_EQ(row, detail);

    ASSERT_EQ(w.savedocfile(w.dw_1, file("b.doc")), 1);
    auto templ = word_file(file("b.doc"));
    EXPECT_EQ(table_rows(*templ.table(2)).at(1), (Cells{"150", "新 原料  甲", "3.00", "6.00", ""}));
    EXPECT_EQ(table_rows(*templ.table(3)).at(1),
              (Cells{"150", "新 原料  甲", "3.00", "", "2.00", "2026-12-08"}));
    for (const auto& r : templ.table(3)->rows)
        for (const auto& c : r.cells) EXPECT_EQ(c.paragraphs.size(), 1u) << "one line a cell";
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(PurchaseFailures, TheOfficeSuiteOpensEverySavedFile) {
    if (!test_support::office_suite_available())
        GTEST_SKIP() << "libreoffice or pdftotext is not installed";
    standard_records();
    w_invent_matall& w = open();
    w.savedocfile1(w.dw_1, file("表格.doc"));
    ASSERT_EQ(w.savexlsfile(w.dw_1, file("工作簿.xls")), 1);
    ASSERT_EQ(w.savedocfile(w.dw_1, file("模板.doc")), 1);
    std::map<std::string, std::vector<std::string>> pages;
    for (const char* name : {"表格.doc", "工作簿.xls", "模板.doc"}) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(test_support::libreoffice_convert(dir, file(name), "pdf").empty());
        const fs::path stem = fs::path(name).stem();
        pages[name] = dw::render::test::pdf_pages(dir / "converted" / (stem.string() + ".pdf"));
        std::string text;
        for (const auto& p : pages[name]) text += p;
        for (const char* want : {"测试饲料厂", "豆粕", "47500.00", "76300.00", "2026-12-10"})
            EXPECT_NE(text.find(want), std::string::npos) << want << " in " << text;
    }
    // The detail of the table-built document starts a page: its heading opens the second page.
    const std::vector<std::string>& doc = pages["表格.doc"];
    ASSERT_GE(doc.size(), 2u);
    EXPECT_NE(doc[0].find("原料采购总表："), std::string::npos);
    EXPECT_EQ(doc[0].find("原料详细采购表："), std::string::npos);
    EXPECT_NE(doc[1].find("原料详细采购表："), std::string::npos);
}

}  // namespace
}  // namespace app::testing
