// The batch print into a PDF: one report per re-optimised scheme, none for a failure.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "batch_fixture.h"
#include "platform/grid/render/print_job.h"
#include "tests/support/command.h"
#include "tests/support/temp_dir.h"

namespace runs_testing {
namespace {

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class PdfTest : public BatchFixture {
  protected:
    PdfTest() {
        static int argc = 1;
        static char name[] = "test_runs_batch";
        static char* argv[] = {name, nullptr};
        if (QGuiApplication::instance() == nullptr) new QGuiApplication(argc, argv);
    }
};

TEST_F(PdfTest, OneJobHoldsAReportPerOptimisedScheme) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "pdftotext is not installed";
    }
    for (const char* s : {"一号料", "二号料", "三号料"}) {
        simple_scheme(s, 1000, 1);
        nutrient_of(s, 1, "ele_1", "feed_1");
    }
    ctx->optimiser = [](sib::Context&, const std::string&, const std::string& scheme, int, int,
                        double, double& cost) {
        cost = 900;
        return scheme == "二号料" ? 2 : 0;
    };
    test_support::TempDir dir;
    dw::render::PdfPrinter pdf(dir.path());
    dw::render::PrinterRegistration registration(pdf);

    app::w_month_sel_bprj* w = open_sheet();
    ASSERT_NE(w, nullptr);
    w->cb_1.click();
    w->rb_3.click();
    w->rb_2.click();
    w->cb_3.click();

    ASSERT_EQ(pdf.delivered().size(), 1u);
    EXPECT_EQ(pdf.delivered()[0].name, "Mivo5000");
    const std::string text = test_support::command_output(
        "pdftotext '" + pdf.delivered()[0].path.string() + "' - 2>/dev/null");
    EXPECT_EQ(count_of(text, "一号料"), 1u) << text;
    EXPECT_EQ(count_of(text, "三号料"), 1u) << text;
    EXPECT_EQ(count_of(text, "二号料"), 0u) << text;
    EXPECT_EQ(count_of(text, "营养素1"), 2u) << text;
}

}  // namespace
}  // namespace runs_testing
