// The printed report of a formula scheme (the batch print's composite and the tracking sheet's):
// its raw-material table and, below it, its nutrient table, each growing with its rows and
// going on over the next pages, every row printed once, every cell framed on paper, and the
// nutrient table standing clear of the raw materials.

#include <gtest/gtest.h>

#include "platform/grid/render/print_job.h"
#include "platform/grid/syntax/dataobjects.h"
#include "tests/grid/render/printed_tables.h"
#include "tests/grid/render/render_fixture.h"

namespace dw::render::test {
namespace {

constexpr int kDpi = 150;

struct Case {
    const char* composite;
    int materials, nutrients;
    int64_t pages;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.composite << ", " << c.materials << " raw materials, " << c.nutrients << " nutrients";
}

class SchemeReport : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        ensure_app();
        set_dataobject_path({std::string(FM_SOURCE_DIR) + "/dataobjects"});
    }
    TempDir dir;
};

TEST_P(SchemeReport, PrintsEveryRowOnceInFramedTablesApart) {
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "pdftoppm is not installed";
    }
    const Case& c = GetParam();
    DataStore ds;
    ASSERT_EQ(ds.DataObject(c.composite), 1);
    Grid* mat = ds.GetChild("mat_report");
    Grid* ele = ds.GetChild("ele_report");
    ASSERT_TRUE(mat && ele);
    std::vector<std::string> names;
    for (int i = 1; i <= c.materials; ++i) {
        const long r = mat->InsertRow(0);
        names.push_back("原料" + std::to_string(i));
        mat->SetItem(r, "material_table_material_code", rt::Value(int64_t{i}));
        mat->SetItem(r, "material_table_material_name", rt::Value(names.back()));
        mat->SetItem(r, "material_table_material_rper", rt::Value(1.25));
    }
    for (int i = 1; i <= c.nutrients; ++i) {
        const long r = ele->InsertRow(0);
        names.push_back("营养素" + std::to_string(i));
        ele->SetItem(r, "element_table_element_name", rt::Value(names.back()));
        ele->SetItem(r, "element_table_element_rper", rt::Value(2.5));
    }
    const std::filesystem::path pdf = dir.path() / "scheme.pdf";
    {
        PdfJob job("scheme", pdf);
        ASSERT_EQ(job.print(ds), 1);
        ASSERT_EQ(job.close(), 1);
    }
    PageLayout layout(ds);
    ASSERT_EQ(layout.page_count(), c.pages);

    const std::map<std::string, int> words = word_counts(test_support::pdf_text(pdf));
    for (const std::string& n : names) {
        auto it = words.find(n);
        EXPECT_EQ(it == words.end() ? 0 : it->second, 1) << n;
    }
    // A row's height apart: as much as a row of the raw-material table.
    const double row = 72 * layout.setup().units.y_inch * kDpi;
    for (int64_t page = 1; page <= layout.page_count(); ++page) {
        const QImage image = pdf_page_image(pdf, static_cast<int>(page), kDpi);
        ASSERT_FALSE(image.isNull()) << "page " << page;
        const PaintLog log = painted_on(layout, page, kDpi);
        for (const Grid* g : {mat, ele}) {
            EXPECT_EQ(open_frames(image, log, g), std::vector<std::string>{}) << "page " << page;
        }
        if (auto room = room_between(log, mat, ele)) {
            EXPECT_GE(*room, row) << "page " << page;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Composites, SchemeReport,
                         ::testing::Values(Case{"dw_prj_thereport_composite", 11, 17, 1},
                                           Case{"dw_prj_thereport_composite", 40, 30, 3},
                                           Case{"dw_prj_thereport_composite_real", 11, 17, 1},
                                           Case{"dw_prj_thereport_composite_real", 55, 30, 2}),
                         [](const auto& p) {
                             return std::string(p.param.composite).substr(3) + "_" +
                                    std::to_string(p.param.materials) + "_" +
                                    std::to_string(p.param.nutrients);
                         });

}  // namespace
}  // namespace dw::render::test
