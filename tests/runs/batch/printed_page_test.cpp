// The batch print of the demo plant's optimised schemes, as it comes out of the printer: one page
// per scheme with every raw material of its result and every nutrient it shows, once each, in
// framed tables that stand apart.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/open_database.h"
#include "platform/grid/render/print_job.h"
#include "platform/grid/syntax/dataobjects.h"
#include "platform/runtime/headless_services.h"
#include "platform/siblings/w_batret_month.h"
#include "runs/w_month_sel_bprj.h"
#include "tests/grid/render/printed_tables.h"
#include "tests/support/command.h"
#include "tests/support/temp_dir.h"

namespace runs_testing {
namespace {

const std::string kDemoPlant = "示范饲料厂";

class DemoBatchPrint : public ::testing::Test {
  protected:
    DemoBatchPrint() {
        static int argc = 1;
        static char name[] = "test_runs_batch";
        static char* argv[] = {name, nullptr};
        if (QGuiApplication::instance() == nullptr) new QGuiApplication(argc, argv);
        ctx = std::make_unique<sib::Context>(std::make_unique<rt::HeadlessServices>());
        dw::set_dataobject_path({std::string(FM_SOURCE_DIR) + "/dataobjects"});
        db::open_database(ctx->sqlca, ":memory:", true);
        ctx->cplant = kDemoPlant;
        ctx->cmonth = 12;
        app::w_month_sel_bprj::register_class(*ctx);
        sib::w_batret_month::register_class(*ctx);
    }

    // The texts of the first column of a query, in order.
    std::vector<std::string> texts(const std::string& sql, const db::Params& p) {
        db::ResultSet rs;
        EXPECT_EQ(ctx->sqlca.query(sql, p, rs), 0) << sql << ": " << ctx->sqlca.SQLErrText;
        ctx->sqlca.commit();
        std::vector<std::string> out;
        for (const auto& row : rs.rows) out.push_back(rt::String(row[0]));
        return out;
    }

    // What a scheme's printed page names: the raw materials of its result and the nutrients it
    // shows, with how many times each name stands (a raw material and a nutrient may share one).
    std::map<std::string, int> names_of(const std::string& scheme) {
        const db::Params p = {{"plant", kDemoPlant}, {"prj", scheme}};
        std::map<std::string, int> out;
        for (const std::string& n :
             texts("SELECT material_name FROM material_table WHERE plant_name = :plant AND "
                   "prj_name = :prj AND material_rper > 0",
                   p))
            ++out[n];
        for (const std::string& n :
             texts("SELECT element_name FROM element_table WHERE plant_name = :plant AND "
                   "prj_name = :prj AND element_sel = 'Y'",
                   p))
            ++out[n];
        return out;
    }

    std::unique_ptr<sib::Context> ctx;
};

TEST_F(DemoBatchPrint, EachSchemesPageHoldsItsRowsOnceInFramedTablesApart) {
    if (std::system("command -v pdftotext >/dev/null && command -v pdftoppm >/dev/null") != 0) {
        GTEST_SKIP() << "poppler's tools are not installed";
    }
    test_support::TempDir dir;
    dw::render::PdfPrinter printer(dir.path());
    dw::render::PrinterRegistration registration(printer);
    auto* w =
        dynamic_cast<app::w_month_sel_bprj*>(ctx->runtime.Open(app::w_month_sel_bprj::class_name));
    ASSERT_NE(w, nullptr);
    w->cb_1.click();  // every scheme
    w->rb_3.click();  // optimised
    w->rb_2.click();  // printed
    w->cb_3.click();

    const std::vector<std::string> schemes =
        texts("SELECT prj_name FROM prj_table WHERE plant_name = :plant AND feed_code > 0",
              {{"plant", kDemoPlant}});
    ASSERT_GE(schemes.size(), 2u);
    ASSERT_EQ(printer.delivered().size(), 1u);
    const auto& job = printer.delivered()[0];
    ASSERT_EQ(job.pages.size(), schemes.size()) << sib::w_batret_month::instance()->mle_1.Text();

    // Page by page: the scheme named in its heading, and the rows of that scheme once each.
    std::vector<std::string> pages;
    {
        const std::string text = test_support::pdf_text(job.path);
        size_t from = 0;
        for (size_t ff = text.find('\f'); ff != std::string::npos; ff = text.find('\f', from)) {
            pages.push_back(text.substr(from, ff - from));
            from = ff + 1;
        }
    }
    ASSERT_EQ(pages.size(), schemes.size());
    for (const std::string& page : pages) {
        const std::map<std::string, int> words = dw::render::test::word_counts(page);
        const std::string* scheme = nullptr;
        for (const std::string& s : schemes) {
            if (words.count("配方方案：" + s)) scheme = &s;
        }
        ASSERT_NE(scheme, nullptr) << page;
        for (const auto& [name, times] : names_of(*scheme)) {
            auto it = words.find(name);
            EXPECT_EQ(it == words.end() ? 0 : it->second, times) << *scheme << " " << name;
        }
    }

    // The last page as printed: the report grid still holds its scheme.
    constexpr int kDpi = 150;
    dw::render::PageLayout layout(w->dw_hp);
    ASSERT_EQ(layout.page_count(), 1);
    const QImage image =
        dw::render::test::pdf_page_image(job.path, static_cast<int>(pages.size()), kDpi);
    ASSERT_FALSE(image.isNull());
    const dw::render::PaintLog log = dw::render::test::painted_on(layout, 1, kDpi);
    const dw::Grid* mat = w->dw_hp.GetChild("mat_report");
    const dw::Grid* ele = w->dw_hp.GetChild("ele_report");
    for (const dw::Grid* g : {mat, ele}) {
        ASSERT_GT(g->RowCount(), 0);
        EXPECT_EQ(dw::render::test::open_frames(image, log, g), std::vector<std::string>{});
    }
    const auto room = dw::render::test::room_between(log, mat, ele);
    ASSERT_TRUE(room.has_value());
    EXPECT_GE(*room, 72 * layout.setup().units.y_inch * kDpi) << "a row's height apart";
}

}  // namespace
}  // namespace runs_testing
