// The print preview: the page on screen in the grid's page text, the preview settings through
// Describe and Modify, and painting a page.

#include "platform/grid/render/preview.h"

#include <QImage>
#include <QPainter>

#include "tests/grid/render/render_fixture.h"

namespace dw::render::test {
namespace {

class PreviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_app();
        ASSERT_EQ(ds.Create(stock_report()), 1);
        fill(ds, 120);  // 3 pages
    }
    std::string pagestr() { return rt::String(ds.GetItemString(1, "pagestr")); }
    DataStore ds;
};

TEST_F(PreviewTest, ThePageTextNamesThePageOnScreen) {
    EXPECT_EQ(pagestr(), "第 1 页 共 1 页");  // not paginated yet
    {
        Preview preview(ds);
        EXPECT_EQ(preview.page_count(), 3);
        EXPECT_EQ(pagestr(), "第 1 页 共 3 页");
        struct Case {
            int64_t asked, shown;
        };
        for (Case c : {Case{2, 2}, Case{3, 3}, Case{0, 1}, Case{99, 3}, Case{-4, 1}}) {
            preview.set_current_page(c.asked);
            EXPECT_EQ(preview.current_page(), c.shown) << c.asked;
            EXPECT_EQ(pagestr(), "第 " + std::to_string(c.shown) + " 页 共 3 页") << c.asked;
        }
        preview.show_row(54);
        EXPECT_EQ(pagestr(), "第 2 页 共 3 页");

        // Rows go: the preview keeps its page, cut to the pages that are left.
        preview.set_current_page(3);
        ds.RowsDiscard(51, 120, Buffer::Primary);
        preview.refresh();
        EXPECT_EQ(pagestr(), "第 1 页 共 1 页");
    }
    fill(ds, 100);
    EXPECT_EQ(pagestr(), "第 1 页 共 1 页");  // the preview has gone
}

TEST_F(PreviewTest, PreviewZoomAndRulersAreTheDefinitionsProperties) {
    Preview preview(ds);
    EXPECT_FALSE(preview.active());
    EXPECT_FALSE(preview.rulers());
    EXPECT_EQ(preview.zoom(), 100);

    ds.Modify(
        "DataWindow.Print.Preview=yes DataWindow.Print.Preview.Rulers=Yes "
        "DataWindow.Print.Preview.Zoom=150");
    EXPECT_TRUE(preview.active());
    EXPECT_TRUE(preview.rulers());
    EXPECT_EQ(preview.zoom(), 150);
    EXPECT_NEAR(preview.paper_size(96).width(), 210 / 25.4 * 96 * 1.5, 1e-6);

    preview.set_rulers(false);
    preview.set_zoom(0);  // written as it stands
    preview.set_active(false);
    EXPECT_EQ(ds.Describe("DataWindow.Print.Preview.Rulers"), "no");
    EXPECT_EQ(ds.Describe("DataWindow.Print.Preview.Zoom"), "0");
    EXPECT_EQ(ds.Describe("DataWindow.Print.Preview"), "no");
}

TEST_F(PreviewTest, APaintedPageShowsLinesAndBackgroundsInTheirColours) {
    Preview preview(ds);
    // Objects added after the preview was built (the definition's objects move) are painted
    // from a fresh layout.
    ASSERT_EQ(ds.Modify("create text(band=footer text=\"追加\" x=\"2000\" y=\"10\" "
                        "width=\"400\" height=\"64\" name=added_t)"),
              "");
    QSizeF size = preview.paper_size(96);
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        preview.paint(p, 96);
    }
    auto any_pixel = [&](int x0, int x1, int y0, int y1, QColor c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (image.pixelColor(x, y) == c) return true;
        return false;
    };
    // Paper white outside the margins.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    // The header line (pen colour 255: red) at y (97 + 95) / 4 = 48 pixels.
    EXPECT_TRUE(any_pixel(300, 300, 46, 50, QColor(255, 0, 0)));
    // The amount column's silver background in row 1: x from (110 + 1700) * 7 / 32 = 396,
    // y from (97 + 100 + 6) / 4 = 50.75.
    EXPECT_TRUE(any_pixel(398, 402, 52, 54, QColor(192, 192, 192)));
}

}  // namespace
}  // namespace dw::render::test
