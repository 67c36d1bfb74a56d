// The purchase report's save command in the grid's formats: its report is a composite, so the
// text formats write the summary and then the detail, the one-table formats the detail; a save
// the file system refuses, in these formats and in Word and Excel, is told as a warning.

#include <gtest/gtest.h>

#include "tests/grid/saveas/dbf_reader.h"
#include "tests/grid/saveas/wks_reader.h"
#include "tests/reports/purchase/purchase_fixture.h"
#include "tests/support/libreoffice.h"

namespace app::testing {
namespace {

class PurchaseSave : public PurchaseFixture {
  protected:
    // The save command with `name` typed in the test folder (and `type`, from 1, chosen in the
    // dialog's type list); answers the file's bytes.
    std::string save(w_invent_matall& w, const std::string& name, int type = 0) {
        services->answer_file_dialog(1, file(name), type);
        w.trigger_event("dw_savedata");
        return test_support::read_file(services->file_dialogs.back().path);
    }
};

// The summary's and the detail's headings and rows, one empty line between them. The columns
// are the nested reports' own, the hidden ones too.
const std::string kText =
    "原料代码\t编号\t原料名称\t购入量(吨)\t购入费用(吨)\t库存(吨)\r\n"
    "101\tYM01\t玉米\t25\t47500\t57\r\n"
    "102\tDP02\t豆粕\t8\t28800\t12.5\r\n"
    "\r\n"
    "原料代码\t编号\t原料名称\t购入量(吨)\t单位\t购入价格(吨)\t日期\t折合吨数\t库存量(吨)\r\n"
    "101\tYM01\t玉米\t20\t吨\t1850\t2026-12-03\t20\t57\r\n"
    "101\tYM01\t玉米\t5000\t千克\t2.1\t2026-12-10\t5\t57\r\n"
    "102\tDP02\t豆粕\t8\t吨\t3600\t2026-12-05\t8\t12.5\r\n";

TEST_F(PurchaseSave, TheTextFormatsHoldTheSummaryAndThenTheDetail) {
    standard_records();
    w_invent_matall& w = open();
    EXPECT_EQ(save(w, "采购.txt"), kText);

    std::string csv = kText;
    for (char& c : csv)
        if (c == '\t') c = ',';
    EXPECT_EQ(save(w, "采购.csv"), "\xEF\xBB\xBF" + csv);

    const std::string page = save(w, "采购.htm");
    EXPECT_LT(page.find("<title>采购</title>"), page.find("<table"));
    const size_t second = page.find("<table", page.find("</table>"));
    ASSERT_NE(second, std::string::npos) << page;
    EXPECT_EQ(page.find("<table", second + 1), std::string::npos) << "two tables, not more";
    EXPECT_LT(page.find("<td>DP02</td>"), second) << "the summary first";
    EXPECT_GT(page.find("<td>2026-12-10</td>"), second) << "the detail second";
    EXPECT_TRUE(services->boxes.empty());
}

// dBASE and Lotus hold one table: the detail, which the report's definition names.
TEST_F(PurchaseSave, TheOneTableFormatsHoldTheDetail) {
    standard_records();
    w_invent_matall& w = open();
    std::string error;
    const dw::saveas::test::DbfFile dbf = dw::saveas::test::read_dbf(save(w, "采购.dbf"), error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(dbf.records.size(), 3u);
    ASSERT_EQ(dbf.fields.size(), 9u);
    EXPECT_EQ(dbf.fields[6].name, "MATERIAL_D");
    EXPECT_EQ(dbf.records[1][6], "2026-12-10");
    // The header's date is the application's day (the fixture's clock: 2026-12-21).
    EXPECT_EQ((std::vector<int>{dbf.year, dbf.month, dbf.day}), (std::vector<int>{26, 12, 21}));

    const dw::saveas::test::WksFile wks = dw::saveas::test::read_wks(save(w, "采购.wks"), error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(wks.cells.at({0, 4}).label, "'单位");
    EXPECT_EQ(wks.cells.at({3, 2}).label, "'豆粕");
    EXPECT_EQ(wks.cells.count({4, 0}), 0u) << "three rows below the headings";
    EXPECT_TRUE(services->boxes.empty());
}

// A name typed without an extension, the CSV type chosen: the file is a CSV file.
TEST_F(PurchaseSave, TheTypeChosenGivesANameWithoutExtensionItsExtension) {
    standard_records();
    w_invent_matall& w = open();
    // The report's list: TXT, CSV, DBF, WKS, DOC, XLS, HTM.
    EXPECT_EQ(save(w, "采购", 2).substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(services->file_dialogs.back().path, file("采购.CSV"));
    save(w, "采购", 3);
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"采购.CSV", "采购.DBF"}));
    EXPECT_TRUE(services->boxes.empty());
}

// A raw material named like a formula reaches the spreadsheet as the name, not as a formula.
TEST_F(PurchaseSave, TheOfficeSuiteReadsTheCsvWithTheNamesAsText) {
    if (!test_support::on_path("libreoffice")) GTEST_SKIP() << "libreoffice is not installed";
    raw_material(103, "=1+2", "=C3", 4);
    purchase(103, "=1+2", "吨", 100, 2, {2026, 12, 8});
    standard_records();
    w_invent_matall& w = open();
    save(w, "采购.csv");
    const auto rows = test_support::libreoffice_sheet(dir, file("采购.csv"), "CSV:44,34,76");
    ASSERT_EQ(rows.size(), 10u);  // 1 + 3 summary lines, the empty one, 1 + 4 detail lines
    EXPECT_EQ(rows[0][2], "原料名称");
    // The suite fills every row out to the widest section's columns.
    EXPECT_EQ(std::vector<std::string>(rows[3].begin(), rows[3].begin() + 6),
              (std::vector<std::string>{"103", "'=C3", "'=1+2", "2", "200", "4"}));
    EXPECT_EQ(rows[5][8], "库存量(吨)");
    EXPECT_EQ(rows[9][2], "'=1+2");
    EXPECT_EQ(rows[9][6], "2026-12-08");
}

// A save the file system refuses is a warning naming the file and the cause, in every format
// and never the runtime-error box.
TEST_F(PurchaseSave, ASaveIntoAFolderThatIsNotThereIsAWarning) {
    standard_records();
    w_invent_matall& w = open();
    for (const char* name :
         {"采购.txt", "采购.csv", "采购.dbf", "采购.htm", "采购.doc", "采购.xls"}) {
        SCOPED_TRACE(name);
        services->boxes.clear();
        const std::string target = file(std::string("没有的文件夹/") + name);
        services->answer_file_dialog(1, target);
        w.trigger_event("dw_savedata");
        EXPECT_EQ(box_texts(), std::vector<std::string>{"警告|文件存储错误 ！\n文件“" + target +
                                                        "”不能保存：文件夹不存在"});
        expect_run_ended();
    }
    EXPECT_TRUE(folder.files().empty());
    EXPECT_TRUE(ctx->office.word_started.empty() && ctx->office.excel_started.empty());
}

}  // namespace
}  // namespace app::testing
