// The production exports when things go wrong or values are missing: a server that is not
// installed, a template that is missing, null values and values with tabs or line breaks; the
// save command handing DOC and XLS to the exports; the office suite reading every saved file;
// more records than a 16-bit counter holds.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/reports/production/production_fixture.h"

namespace app::testing {
namespace {

using ProductionFailures = ProductionFixture;

using test_support::table_rows;

TEST_F(ProductionFailures, AServerThatIsNotInstalledIsNamedOnceAndNothingIsWritten) {
    produce(2);
    expect_each_export_without_its_server(open());
}

TEST_F(ProductionFailures, AMissingTemplateEndsTheExportAndKeepsTheOldFile) {
    produce(3);
    expect_each_template_export_without_its_template(open());
}

TEST_F(ProductionFailures, TheSaveCommandHandsDocAndXlsToTheExportsWithTheFullPath) {
    produce(3);
    w_invent_matall_2& w = open();
    const std::string doc = file("生产.Doc"), xls = file("生产.XLS");
    save_with_the_command(w, doc);
    save_with_the_command(w, xls);
    EXPECT_TRUE(services->boxes.empty());
    // The table-built document (its first table is the information table) and the workbook.
    auto m = word_file(doc);
    ASSERT_NE(m.table(1), nullptr);
    EXPECT_EQ(m.table(1)->rows.at(1).cells.at(0).text(), "开始日期");
    EXPECT_EQ(office::excel::load_workbook_file(xls)->worksheet(1).text(15, 2), "乳猪料");
}

// A record without unit, numbers or date, and a third one whose every value is null (the row
// the template export opens itself): their cells are empty and the rows keep their shape. A
// tab or a line break inside a name is a blank in the table built from tab text.
TEST_F(ProductionFailures, NullValuesWriteEmptyCellsAndBreaksInTextsKeepTheirCells) {
    produce(2);
    exec(
        "INSERT INTO prj_make_table (plant_name, prj_name, prj_unit, prj_val, prj_sumval, "
        "prj_pnum, prj_zscsl, prj_date) VALUES (?, '预混料', NULL, NULL, NULL, NULL, NULL, "
        "'2003-03-20')",
        {{"", kPlant}});
    w_invent_matall_2& w = open();
    ASSERT_EQ(w.dw_1.RowCount(), 3);
    ASSERT_EQ(w.dw_1.SetItem(1, "prj_name", "肉鸡\t前期\r\n料"), 1);
    ASSERT_EQ(w.dw_1.SetItem(3, "prj_name", rt::Value::null(rt::Kind::String)), 1);
    ASSERT_EQ(w.dw_1.SetItem(3, "prj_date", rt::Value::null(rt::Kind::Date)), 1);
    const std::vector<std::string> blank(8, "");
    const std::vector<std::string> second{"育肥猪料", "千克", "500.00", "1300.00",
                                          "12.5",     "6.25", "16250",  "2003-03-06"};

    w.savedocfile1(w.dw_1, file("a.doc"));
    auto tables = word_file(file("a.doc"));
    const auto rows = table_rows(*tables.table(tables.table_count()));
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[rows.size() - 3].at(0), "肉鸡 前期  料");
    EXPECT_EQ(rows[rows.size() - 2], second);
    EXPECT_EQ(rows.back(), blank);

    ASSERT_EQ(w.savexlsfile(w.dw_1, file("a.xls")), 1);
    const auto book = office::excel::load_workbook_file(file("a.xls"));
    std::vector<std::string> row;
    for (int c = 2; c <= 9; ++c) row.push_back(book->worksheet(1).text(14, c));
    EXPECT_EQ(row, second);
    row.clear();
    for (int c = 2; c <= 9; ++c) row.push_back(book->worksheet(1).text(15, c));
    EXPECT_EQ(row, blank);

    ASSERT_EQ(w.savedocfile(w.dw_1, file("b.doc")), 1);
    auto templ_doc = word_file(file("b.doc"));
    const auto templ = table_rows(*templ_doc.table(2));
    ASSERT_EQ(templ.size(), 4u);
    EXPECT_EQ(templ[2], second);
    EXPECT_EQ(templ[3], blank);
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(ProductionFailures, TheOfficeSuiteReadsEverySavedFileInOrder) {
    if (!test_support::office_suite_available())
        GTEST_SKIP() << "libreoffice or pdftotext is not installed";
    produce(3);
    // Texts no narrow column breaks into lines, in the order the report has them.
    expect_office_suite_reads_in_order(
        open(), {"配方生产报表", "测试饲料厂", "2003-03-01", "2003-03-31", "千克", "1234.50",
                 "育肥猪料", "16250", "乳猪料", "800.25", "6402"});
}

// Row numbers are not 16-bit: 32,769 records reach the workbook, the last one in row 32,781.
TEST_F(ProductionFailures, MoreRecordsThanA16BitCounterHoldsAreAllWritten) {
    constexpr long kMany = 32769;
    for (long i = 1; i <= kMany; ++i) {
        ctx->sqlca.execute(
            "INSERT INTO prj_make_table (plant_name, prj_name, prj_unit, prj_val, prj_sumval, "
            "prj_pnum, prj_zscsl, prj_date) VALUES (?, ?, '千克', 1000, 3000, 2, 2, '2003-03-10')",
            {{"", kPlant}, {"", "方案" + std::to_string(i)}});
    }
    ctx->sqlca.commit();
    w_invent_matall_2& w = open();
    ASSERT_EQ(w.dw_1.RowCount(), kMany);
    ASSERT_EQ(w.savexlsfile(w.dw_1, file("多.xls")), 1);
    const auto book = office::excel::load_workbook_file(file("多.xls"));
    EXPECT_EQ(book->worksheet(1).text(13 + kMany - 1, 2), "方案32769");
    EXPECT_EQ(book->worksheet(1).text(13 + kMany - 1, 8), "6000");
    EXPECT_EQ(book->worksheet(1).text(13 + kMany + 1, 2), "审核：");
    EXPECT_EQ(progress.texts.at(progress.texts.size() - 2), "st_fin=32769");
}

}  // namespace
}  // namespace app::testing
