// The production sheet report as the application ships it: the composite dw_me_composite with
// its crosstab nested reports, retrieved from the report work tables and printed.

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "platform/db/transaction.h"
#include "platform/grid/render/paint.h"
#include "platform/grid/render/print_job.h"
#include "platform/grid/syntax/dataobjects.h"
#include "tests/grid/render/production_sheet_fixture.h"
#include "tests/grid/render/render_fixture.h"

namespace dw::render::test {
namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ProductionSheet, TheCompositeReportPrintsItsCrosstabsByScheme) {
    ensure_app();
    db::Transaction sqlca;
    ASSERT_EQ(sqlca.connect(":memory:"), 0);
    fill_production_sheet_tables(sqlca);
    DataStore ds;
    retrieve_production_sheet(ds, sqlca);

    TempDir dir;
    std::filesystem::path out = dir.path() / "sheet.pdf";
    ds.Modify("DataWindow.Print.Filename='" + out.string() + "'");
    PdfPrinter printer(dir.path());
    ASSERT_EQ(printer.print(ds), 1);
    std::vector<std::string> pages = pdf_pages(out);
    // dwme2, dwmisc_tick and dwele start new pages.
    ASSERT_EQ(pages.size(), 4u);
    for (const std::string& p : pages) EXPECT_TRUE(contains(p, "一厂 生产配方单")) << p;
    // The value columns carry the scheme labels as headings, in ascending order, and the rows
    // their amounts; the sort prefix of a row name is not shown.
    // (The two-line headings stand centred: their first lines come out above the others.)
    EXPECT_TRUE(contains(pages[0], "1 2 原料名称 原料价格 肉鸡前期 肉鸡后期")) << pages[0];
    // "0.####" keeps the point of a whole number, as the runtime's masks do.
    EXPECT_TRUE(contains(pages[0], "玉米 1.50 55.5 60.")) << pages[0];
    EXPECT_TRUE(contains(pages[0], "豆粕 3.20 30.25 25.")) << pages[0];
    EXPECT_FALSE(contains(pages[0], "食盐")) << pages[0];
    EXPECT_TRUE(contains(pages[1], "食盐 0.80 0.3 0.35")) << pages[1];
    EXPECT_TRUE(contains(pages[3], "粗蛋白 % 21.5 19.75")) << pages[3];
    EXPECT_TRUE(contains(pages[3], "第4页共4页")) << pages[3];
}

// Scheme names of five and six Chinese characters show whole in their headings: no glyph runs
// into the margin inside the heading's box, where a name too wide for its one line is cut.
TEST(ProductionSheet, TheSchemeHeadingsShowNamesOfSixCharactersWhole) {
    ensure_app();
    db::Transaction sqlca;
    ASSERT_EQ(sqlca.connect(":memory:"), 0);
    fill_production_sheet_tables(sqlca, "肉鸡前期料", "蛋鸡高峰期料");
    DataStore ds;
    retrieve_production_sheet(ds, sqlca);
    constexpr int kDpi = 150;
    const PageLayout layout(ds);
    PagePainter painter(layout);
    PaintLog log;
    painter.set_log(&log);
    const int side = static_cast<int>(
        std::max(layout.setup().paper_width, layout.setup().paper_height) * kDpi);
    int headings = 0;
    for (int64_t n = 1; n <= layout.page_count(); ++n) {
        log.clear();
        QImage page(side, side, QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter p(&page);
            painter.paint(p, n, kDpi, kDpi);
        }
        for (const PaintedObject& o : log) {
            if (o.kind != "text" || o.text.find("\r\n") == std::string::npos) continue;
            ++headings;
            // Just inside the box's frame, before the text's own margin.
            const QRect box = o.rect.toAlignedRect();
            const int inset = kDpi * 2 / 96;
            for (const int x : {box.left() + inset, box.right() - inset}) {
                for (int y = box.top() + 2 * inset; y <= box.bottom() - 2 * inset; ++y) {
                    EXPECT_GE(qGray(page.pixel(x, y)), 128)
                        << o.text << " on page " << n << ": ink at the box's edge (" << x
                        << ", " << y << ")";
                    if (qGray(page.pixel(x, y)) < 128) break;
                }
            }
        }
    }
    EXPECT_GE(headings, 4) << "the scheme headings of the bulk and minor tables";
}

}  // namespace
}  // namespace dw::render::test
