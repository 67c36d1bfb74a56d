// The inventory exports when things go wrong or values are missing: a server that is not
// installed, a template that is missing, null values in the report; the save command handing
// DOC and XLS to the exports; the office suite opening every saved file.

#include <gtest/gtest.h>

#include "tests/reports/inventory/inventory_fixture.h"

namespace app::testing {
namespace {

using InventoryFailures = InventoryFixture;

TEST_F(InventoryFailures, AServerThatIsNotInstalledIsNamedOnceAndNothingIsWritten) {
    stock(2);
    expect_each_export_without_its_server(open());
}

TEST_F(InventoryFailures, AMissingTemplateEndsTheExportAndKeepsTheOldFile) {
    stock(2);
    expect_each_template_export_without_its_template(open());
}

TEST_F(InventoryFailures, TheSaveCommandHandsDocAndXlsToTheExportsWithTheFullPath) {
    stock(3);
    w_inven_brow& w = open();
    const std::string doc = file("库存.DOC"), xls = file("库存.xls");
    save_with_the_command(w, doc);
    save_with_the_command(w, xls);
    EXPECT_TRUE(services->boxes.empty());
    // The table-built document (its first table is the information table) and the workbook.
    auto m = word_file(doc);
    ASSERT_NE(m.table(1), nullptr);
    EXPECT_EQ(m.table(1)->rows[0].cells[0].text(), "配方工厂：");
    EXPECT_EQ(office::excel::load_workbook_file(xls)->worksheet(1).text(13, 3), "麸皮");
}

TEST_F(InventoryFailures, AnExportThatFailsAfterTheReplaceQuestionKeepsTheOldFile) {
    stock(1);
    w_inven_brow& w = open();
    ctx->theworkingdirect = (dir / "没有模板").string();
    const std::string xls = file("库存.xls");
    std::ofstream(xls) << "old";
    services->answer_file_dialog(1, xls);
    services->answer_message_box(1);  // 是
    w.trigger_event("dw_savedata");
    EXPECT_EQ(contents(xls), "old");
    ASSERT_GE(services->boxes.size(), 2u);
    EXPECT_EQ(services->boxes[0].text, "文件存在，替换该文件 ？");
    for (const auto& b : services->boxes) EXPECT_NE(b.text, "文件存储错误 ！");
    expect_run_ended();
}

// A raw material without name, unit or price: its cells are empty and the rows keep their shape.
TEST_F(InventoryFailures, NullValuesWriteEmptyCells) {
    stock(1);
    exec(
        "INSERT INTO material_table (material_code, material_name, plant_name, prj_name, "
        "material_month, material_funit, material_fprice, material_fval) VALUES (150, NULL, ?, "
        "'system', 12, NULL, NULL, 4)",
        {{"", kPlant}});
    w_inven_brow& w = open();
    ASSERT_EQ(w.dw_1.RowCount(), 2);
    const std::vector<std::string> want{"150", "", "", "", "4.00", ""};

    w.savedocfile1(w.dw_1, file("a.doc"));
    auto tables = word_file(file("a.doc"));
    std::vector<std::string> row;
    for (const auto& c : tables.table(2)->rows.at(2).cells) row.push_back(c.text());
    EXPECT_EQ(row, want);
    EXPECT_EQ(tables.table(2)->rows.at(3).cells.at(4).text(), "16.50");

    ASSERT_EQ(w.savexlsfile(w.dw_1, file("a.xls")), 1);
    const auto book = office::excel::load_workbook_file(file("a.xls"));
    row.clear();
    for (int c = 2; c <= 7; ++c) row.push_back(book->worksheet(1).text(12, c));
    EXPECT_EQ(row, want);

    ASSERT_EQ(w.savedocfile(w.dw_1, file("b.doc")), 1);
    auto templ = word_file(file("b.doc"));
    row.clear();
    for (const auto& c : templ.table(2)->rows.at(2).cells) row.push_back(c.text());
    EXPECT_EQ(row, want);
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(InventoryFailures, TheOfficeSuiteOpensEverySavedFile) {
    if (!test_support::office_suite_available())
        GTEST_SKIP() << "libreoffice or pdftotext is not installed";
    stock(3);
    expect_office_suite_reads_in_order(open(),
                                       {"测试饲料厂", "豆粕", "1900.00", "17.50", "12900.00"});
}

}  // namespace
}  // namespace app::testing
