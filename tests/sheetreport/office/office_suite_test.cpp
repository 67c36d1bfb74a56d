// End to end: the saved workbook and document open in the office suite, which prints the
// report's schemes, rows, prices, dashes and date in the report's order.

#include <gtest/gtest.h>

#include "report_fixture.h"
#include "tests/support/libreoffice.h"

namespace sheetreport_test {
namespace {

class OfficeSuite : public OfficeFixture {
  protected:
    void SetUp() override {
        if (!test_support::office_suite_available())
            GTEST_SKIP() << "libreoffice or pdftotext is not installed";
    }

    // The texts every page of the report shows, found in this order.
    static void expect_in_order(const std::string& text, const std::vector<std::string>& parts) {
        std::size_t at = 0;
        for (const std::string& p : parts) {
            const std::size_t found = text.find(p, at);
            ASSERT_NE(found, std::string::npos) << "'" << p << "' after offset " << at << "\n"
                                                << text;
            at = found + p.size();
        }
    }
    static const std::vector<std::string>& report_in_order() {
        // Bulk ingredients, their totals, minor ingredients, cost items, further rows, nutrients.
        static const std::vector<std::string> parts = {
            "2024.05.17", "育肥猪", "仔猪",     "玉米",   "2.65",   "12.5",
            "豆粕",       "-",      "麸皮",     "小宗料", "大宗料", "盘重和",
            "2024.05.17", "预混料", "赖氨酸盐", "小宗料", "吨价",   "利润",
            "多维",       "mg/kg",  "粗蛋白",   "代谢能", "MJ/kg",  "赖氨酸"};
        return parts;
    }
};

TEST_F(OfficeSuite, TheWorkbookPrintsTheReport) {
    app::w_me_prj_thereport& report = report_of(sample_report({}), 2);
    const std::string saved = file("生产配方单.xls");
    ASSERT_EQ(report.savexlsfile(report.dw_3, saved), 1);
    expect_in_order(test_support::libreoffice_pdf_text(dir, saved), report_in_order());
}

TEST_F(OfficeSuite, TheDocumentPrintsTheReport) {
    app::w_me_prj_thereport& report = report_of(sample_report({}), 2);
    const std::string saved = file("生产配方单.doc");
    ASSERT_EQ(report.savedocfile(report.dw_3, saved), 1);
    expect_in_order(test_support::libreoffice_pdf_text(dir, saved), report_in_order());
}

}  // namespace
}  // namespace sheetreport_test
