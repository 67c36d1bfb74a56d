// The usage exports when things go wrong or values are unusual: a server that is not installed,
// a template that is missing, null values and tabs or line breaks in the report, a report far
// beyond 32,767 rows; the save command handing DOC and XLS to the exports; the office suite
// reading every saved file in order.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/error.h"
#include "tests/reports/usage/usage_fixture.h"

namespace app::testing {
namespace {

namespace fs = std::filesystem;
using UsageFailures = UsageFixture;

using test_support::ExportCall;
using test_support::kExportCalls;

TEST_F(UsageFailures, AServerThatIsNotInstalledIsNamedOnceAndNothingIsWritten) {
    uses(2);
    expect_each_export_without_its_server(open());
}

// A failing automation call (here the template's Documents.Add or Workbooks.Add) closes the
// progress window, restores the arrow, quits the server and leaves the old file as it was.
TEST_F(UsageFailures, AMissingTemplateEndsTheExportAndKeepsTheOldFile) {
    uses(2);
    expect_each_template_export_without_its_template(open());
}

// A save that fails (into a folder that does not exist) does the same after the rows.
TEST_F(UsageFailures, AFailedSaveClosesTheProgressWindowAndQuitsTheServer) {
    uses(3);
    w_invent_matall_1& w = open();
    const std::string nowhere = (dir / "没有的文件夹" / "使用").string();
    for (const ExportCall& k : kExportCalls) {
        SCOPED_TRACE(k.name);
        progress.texts.clear();
        services->boxes.clear();
        k.run(w, nowhere);
        // The user's situation, told as such: no runtime error.
        EXPECT_EQ(box_texts(), std::vector<std::string>{"警告|文件存储错误 ！\n文件“" + nowhere +
                                                        "”不能保存：文件夹不存在"});
        expect_run_ended();
        ASSERT_FALSE(progress.texts.empty());
        EXPECT_EQ(progress.texts.back(), "close");
    }
    EXPECT_TRUE(ctx->office.word_started.empty() && ctx->office.excel_started.empty());
    EXPECT_FALSE(fs::exists(nowhere));
}

TEST_F(UsageFailures, TheSaveCommandHandsDocAndXlsToTheExportsWithTheFullPath) {
    uses(3);
    w_invent_matall_1& w = open();
    const std::string doc = file("使用.DOC"), xls = file("使用.xls");
    save_with_the_command(w, doc);
    save_with_the_command(w, xls);
    EXPECT_TRUE(services->boxes.empty());
    // The table-built document (its first table is the information table) and the workbook.
    auto m = word_file(doc);
    ASSERT_NE(m.table(1), nullptr);
    EXPECT_EQ(m.table(1)->rows[1].cells[3].text(), "2003-03-31");
    EXPECT_EQ(office::excel::load_workbook_file(xls)->worksheet(1).text(14, 3), "鱼粉");
}

// A record without name, unit or price, of a raw material without a code text: their
// cells are empty and the rows keep their shape; a tab or a line break inside a name stays in
// its cell.
TEST_F(UsageFailures, NullValuesAndLineBreaksWriteEmptyOrBlankedCells) {
    exec(
        "INSERT INTO material_use_table (plant_name, material_code, material_name, material_unit, "
        "material_price, material_val, material_date) VALUES (?, 77, NULL, NULL, NULL, 4, "
        "'2003-03-02')",
        {{"", kPlant}});
    use({1001, "A1001", "玉米\t黄\r\n二级", "吨", 1, 2, "2003-03-03", "", ""});
    w_invent_matall_1& w = open();
    ASSERT_EQ(w.dw_1.RowCount(), 2);
    const std::vector<std::string> empty_row{"", "", "", "", "4.00", "2003-03-02"};

    w.savedocfile1(w.dw_1, file("a.doc"));
    auto tables = word_file(file("a.doc"));
    const auto rows = test_support::read_table_built(tables).rows;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1], empty_row);
    EXPECT_EQ(rows[2], (std::vector<std::string>{"A1001", "玉米 黄  二级", "吨", "1.00", "2.00",
                                                 "2003-03-03"}));
    EXPECT_EQ(rows[3][4], "6.00");

    ASSERT_EQ(w.savexlsfile(w.dw_1, file("a.xls")), 1);
    const auto book = office::excel::load_workbook_file(file("a.xls"));
    std::vector<std::string> row;
    for (int c = 2; c <= 7; ++c) row.push_back(book->worksheet(1).text(12, c));
    EXPECT_EQ(row, empty_row);
    EXPECT_EQ(book->worksheet(1).text(14, 6), "6.00");

    ASSERT_EQ(w.savedocfile(w.dw_1, file("b.doc")), 1);
    auto templ = word_file(file("b.doc"));
    row.clear();
    for (const auto& c : templ.table(2)->rows.at(1).cells) row.push_back(c.text());
    EXPECT_EQ(row, (std::vector<std::string>{"77", "", "", "", "4.00", "2003-03-02"}));
    EXPECT_TRUE(services->boxes.empty());
}

// Row counters are long: a report of 40,000 rows goes to Excel whole, its total below the last.
TEST_F(UsageFailures, FortyThousandRowsGoToExcelWithTheTotalBelowTheLast) {
    exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
        "INSERT INTO material_use_table (plant_name, material_code, material_name, "
        "material_unit, material_price, material_val, material_date) SELECT ?, i, '原料' || i, "
        "'吨', 100, 0.5, '2003-03-15' FROM n",
        {{"", kPlant}});
    w_invent_matall_1& w = open();
    ASSERT_EQ(w.dw_1.RowCount(), 40000);
    ASSERT_EQ(w.savexlsfile(w.dw_1, file("大.xls")), 1);
    const auto book = office::excel::load_workbook_file(file("大.xls"));
    const auto& s = book->worksheet(1);
    EXPECT_EQ(s.text(12, 3), "原料1");
    EXPECT_EQ(s.text(32779, 3), "原料32768");
    EXPECT_EQ(s.text(40011, 3), "原料40000");
    EXPECT_EQ(s.text(40012, 2), "用量合计");
    EXPECT_EQ(s.text(40012, 6), "20000.00");
    EXPECT_EQ(progress.texts.at(2), "st_sum=40000");
}

TEST_F(UsageFailures, TheOfficeSuiteReadsEverySavedFileInOrder) {
    if (!test_support::on_path("libreoffice") || !test_support::on_path("pdftotext"))
        GTEST_SKIP() << "libreoffice or pdftotext is not installed";
    uses(3);
    // Texts no narrow column breaks into lines, in the order the report has them.
    expect_office_suite_reads_in_order(
        open(), {"原料使用报表", "测试饲料厂", "2003-03-01", "2003-03-31", "玉米", "1,234.50",
                 "2003-03-05", "豆粕", "3,600.00", "鱼粉", "千克", "1,234.50", "2003-03-07"});
}

}  // namespace
}  // namespace app::testing
