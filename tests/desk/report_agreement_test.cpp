// A report sheet's preview on screen and its PDF agree: the production sheet report
// (dw_me_composite over a small fixture) shown in a DataWindow control's print preview and
// printed to a PDF reports the same objects with the same texts at the same places on the paper,
// and the widget's picture matches the PDF page as poppler renders it.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/desk/grid_widget.h"
#include "app/desk/preview_widget.h"
#include "platform/grid/render/preview.h"
#include "platform/grid/render/print_job.h"
#include "tests/desk/on_desktop.h"
#include "tests/grid/render/production_sheet_fixture.h"
#include "tests/grid/render/render_fixture.h"

namespace {

using dw::render::PaintLog;

// A window big enough for a landscape A4 page at 100 %.
class SheetReportWindow : public rt::Window {
  public:
    explicit SheetReportWindow(rt::Runtime& rt)
        : rt::Window(rt, "w_sheet_report"), dw_1(*this, "dw_1") {
        window_type = rt::WindowType::Popup;
        Resize(5800, 3700);
        dw_1.Move(0, 0);
        dw_1.Resize(5700, 3600);
    }
    dw::DataWindow dw_1;
};

// Where a picture has dark pixels (text and lines), by blocks of 6 x 6 pixels.
class Ink {
  public:
    explicit Ink(const QImage& image)
        : w_(image.width() / kBlock),
          h_(image.height() / kBlock),
          inked_(static_cast<size_t>(w_ * h_), false) {
        for (int y = 0; y < h_ * kBlock; ++y) {
            for (int x = 0; x < w_ * kBlock; ++x) {
                if (qGray(image.pixel(x, y)) < 110) inked_[index(x / kBlock, y / kBlock)] = true;
            }
        }
    }
    int count() const { return static_cast<int>(std::count(inked_.begin(), inked_.end(), true)); }
    // Inked blocks of this picture with no ink in the same block or a neighbour in `other`.
    int unmatched_in(const Ink& other) const {
        int n = 0;
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                if (inked_[index(x, y)] && !other.near(x, y)) ++n;
            }
        }
        return n;
    }

  private:
    static constexpr int kBlock = 6;
    size_t index(int x, int y) const { return static_cast<size_t>(y * w_ + x); }
    bool near(int x, int y) const {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < w_ && ny < h_ && inked_[index(nx, ny)]) return true;
            }
        }
        return false;
    }
    int w_, h_;
    std::vector<bool> inked_;
};

class ReportAgreement : public desk_test::OnDesktop {
  protected:
    ReportAgreement() {
        auto owned = std::make_unique<SheetReportWindow>(ctx->runtime);
        EXPECT_EQ(ctx->sqlca.connect(":memory:"), 0);
        dw::render::test::fill_production_sheet_tables(ctx->sqlca);
        dw::render::test::retrieve_production_sheet(owned->dw_1, ctx->sqlca);
        w = &show(std::move(owned));
        grid = widget_of<desk::GridWidget>(w->dw_1);
        EXPECT_NE(grid, nullptr);
    }

    SheetReportWindow* w = nullptr;
    desk::GridWidget* grid = nullptr;
    dw::render::test::TempDir dir;
};

TEST_F(ReportAgreement, ThePreviewAndThePdfShowTheSameObjectsAtTheSamePlaces) {
    // The first page on paper.
    EXPECT_EQ(w->dw_1.Modify("DataWindow.Print.Page.Range='1'"), "");
    const std::filesystem::path pdf = dir.path() / "sheet.pdf";
    PaintLog printed;
    {
        dw::render::PdfJob job("配方生产单报表", pdf);
        job.set_log(&printed);
        ASSERT_EQ(job.print(w->dw_1), 1);
        ASSERT_EQ(job.close(), 1);
    }
    // The first page on screen.
    EXPECT_EQ(w->dw_1.Modify("DataWindow.Print.Preview=yes DataWindow.Print.Preview.Zoom=100"), "");
    grid->refresh();
    desk::PreviewWidget* preview = grid->preview();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->current_page(), 1);
    QCoreApplication::processEvents();  // the paints the preview asked for
    PaintLog shown;
    preview->preview().set_log(&shown);
    const QImage shot = preview->viewport()->grab().toImage();
    preview->preview().set_log(nullptr);
    const QRect paper = preview->paper_rect();
    ASSERT_TRUE(preview->viewport()->rect().contains(paper)) << "the whole page on screen";
    desk_test::save(shot, "report_preview");

    // Object by object: the same texts, the same rectangles in inches on the paper.
    const double screen_dpi = preview->logicalDpiX();
    const double pdf_dpi = dw::render::PdfJob::resolution();
    ASSERT_FALSE(shown.empty());
    // Below the first page the view shows the top of the next; the first page paints first.
    ASSERT_GE(shown.size(), printed.size());
    shown.resize(printed.size());
    bool title = false;
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto& a = shown[i];
        const auto& b = printed[i];
        EXPECT_EQ(a.grid, b.grid) << i;
        EXPECT_EQ(a.name, b.name) << i;
        EXPECT_EQ(a.row, b.row) << a.name;
        EXPECT_EQ(a.text, b.text) << a.name;
        const QRectF ra(a.rect.x() / screen_dpi, a.rect.y() / screen_dpi,
                        a.rect.width() / screen_dpi, a.rect.height() / screen_dpi);
        const QRectF rb(b.rect.x() / pdf_dpi, b.rect.y() / pdf_dpi, b.rect.width() / pdf_dpi,
                        b.rect.height() / pdf_dpi);
        EXPECT_NEAR(ra.x(), rb.x(), 1e-6) << a.name;
        EXPECT_NEAR(ra.y(), rb.y(), 1e-6) << a.name;
        EXPECT_NEAR(ra.width(), rb.width(), 1e-6) << a.name;
        EXPECT_NEAR(ra.height(), rb.height(), 1e-6) << a.name;
        if (a.text == "一厂 生产配方单") title = true;
    }
    EXPECT_TRUE(title) << "the factory title is on the page";
    const std::vector<std::string> pages = dw::render::test::pdf_pages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("玉米 1.50 55.5 60."), std::string::npos) << pages[0];

    // Picture by picture: the PDF page rendered at the screen's dpi against the widget's grab
    // of the paper. Where the ink (text and lines) is, in blocks of 6 pixels: a block inked in
    // one picture must have ink in the same block or a neighbour in the other (the two
    // rasterisers place glyph edges a pixel apart).
    const std::string prefix = (dir.path() / "page").string();
    dw::render::test::run("pdftoppm -r " + std::to_string(static_cast<int>(screen_dpi)) +
                          " -f 1 -l 1 -png '" + pdf.string() + "' '" + prefix + "'");
    QImage rendered;
    for (const char* suffix : {"-1.png", "-01.png"}) {
        if (rendered.load(QString::fromStdString(prefix + suffix))) break;
    }
    ASSERT_FALSE(rendered.isNull()) << "pdftoppm wrote no page";
    desk_test::save(rendered, "report_pdf");
    EXPECT_NEAR(rendered.width(), paper.width(), 1);
    EXPECT_NEAR(rendered.height(), paper.height(), 1);
    const QSize common(std::min(rendered.width(), paper.width()),
                       std::min(rendered.height(), paper.height()));
    const Ink a(shot.copy(QRect(paper.topLeft(), common)));
    const Ink b(rendered.copy(QRect(QPoint(0, 0), common)));
    ASSERT_GT(a.count(), 150) << "texts and lines on the screen's page";
    ASSERT_GT(b.count(), 150) << "texts and lines on the PDF's page";
    EXPECT_LE(a.unmatched_in(b), a.count() / 50) << "ink on screen that the PDF lacks";
    EXPECT_LE(b.unmatched_in(a), b.count() / 50) << "ink in the PDF that the screen lacks";
}

}  // namespace
