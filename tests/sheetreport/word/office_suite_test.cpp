// The Word document of the production sheet report opened in the office suite: converted to
// PDF it has its four pages, with the title, the scheme names and the figures.

#include <gtest/gtest.h>

#include "tests/grid/render/render_fixture.h"
#include "tests/sheetreport/report_fixture.h"
#include "tests/support/libreoffice.h"

namespace app::report_testing {
namespace {

using OfficeSuite = ReportFixture;

TEST_F(OfficeSuite, TheDocumentOpensWithItsFourPages) {
    if (!test_support::office_suite_available())
        GTEST_SKIP() << "libreoffice or pdftotext is not installed";
    w_me_prj_thereport& w = open_report(two_schemes());
    w.savedocfile1(w.dw_3, file("配方单.doc"));
    ASSERT_FALSE(test_support::libreoffice_convert(dir, file("配方单.doc"), "pdf").empty());
    const auto pages = dw::render::test::pdf_pages(dir / "converted" / "配方单.pdf");
    ASSERT_EQ(pages.size(), 4u);
    for (const std::string& page : pages)
        EXPECT_NE(page.find("示范一厂 生产配方单"), std::string::npos) << page;
    const char* const on_page[4][4] = {{"肉鸡前期", "玉米", "2.65", "455.25"},
                                       {"肉鸡后期", "食盐", "12.00", "2858.38"},
                                       {"赖氨酸", "1.15", "0.98", "kg"},
                                       {"肉鸡前期", "代谢能", "12.35", "19."}};
    for (size_t p = 0; p < 4; ++p) {
        for (const char* want : on_page[p])
            EXPECT_NE(pages[p].find(want), std::string::npos) << want << " in " << pages[p];
    }
}

}  // namespace
}  // namespace app::report_testing
