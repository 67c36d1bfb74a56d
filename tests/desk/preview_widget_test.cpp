// The print preview of a grid on the desktop: the grid's preview setting switches its widget to
// the pages as they print, at the preview's zoom and with rulers when asked, and paging moves
// the page on screen that the report's page text names. The pages stand one below the other as
// in a document viewer: the wheel and the scroll bar reach every one of them, and the page on
// screen is the one that takes most of the view.

#include "app/desk/preview_widget.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <set>

#include "app/desk/grid_widget.h"
#include "platform/grid/render/preview.h"
#include "tests/desk/on_desktop.h"
#include "tests/grid/render/render_fixture.h"

namespace {

class ReportWindow : public rt::Window {
  public:
    explicit ReportWindow(rt::Runtime& rt) : rt::Window(rt, "w_report"), dw_1(*this, "dw_1") {
        window_type = rt::WindowType::Popup;
        Resize(3000, 2800);
        dw_1.Move(0, 0);
        dw_1.Resize(2900, 2700);
    }
    dw::DataWindow dw_1;
};

class PreviewOnDesktop : public desk_test::OnDesktop {
  protected:
    PreviewOnDesktop() {
        auto owned = std::make_unique<ReportWindow>(ctx->runtime);
        std::string error;
        EXPECT_EQ(owned->dw_1.Create(dw::render::test::stock_report(), error), 1) << error;
        dw::render::test::fill(owned->dw_1, 120);  // three pages
        w = &show(std::move(owned));
        grid = widget_of<desk::GridWidget>(w->dw_1);
        EXPECT_NE(grid, nullptr);
    }

    void modify(const std::string& change) {
        EXPECT_EQ(w->dw_1.Modify(change), "");
        grid->refresh();
        QCoreApplication::processEvents();
    }
    std::string pagestr() const { return rt::String(w->dw_1.GetItemString(1, "pagestr")); }

    // The preview at half size: about one page of the three in view.
    desk::PreviewWidget* half_size() {
        modify("DataWindow.Print.Preview=yes DataWindow.Print.Preview.Zoom=50");
        return grid->preview();
    }
    // One notch of the mouse wheel over the pages (down when `down`).
    void wheel(desk::PreviewWidget& preview, bool down) {
        QWidget* v = preview.viewport();
        const QPointF at(v->width() / 2.0, v->height() / 2.0);
        QWheelEvent e(at, v->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(v, &e);
    }

    ReportWindow* w = nullptr;
    desk::GridWidget* grid = nullptr;
};

TEST_F(PreviewOnDesktop, ThePreviewSettingSwitchesTheWidgetToThePagesAtTheirZoom) {
    EXPECT_EQ(grid->preview(), nullptr);
    modify("DataWindow.Print.Preview=yes DataWindow.Print.Preview.Zoom=50");
    desk::PreviewWidget* preview = grid->preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->geometry(), grid->rect());
    EXPECT_FALSE(grid->editor()->isVisible());
    EXPECT_EQ(preview->page_count(), 3);
    EXPECT_EQ(pagestr(), "第 1 页 共 3 页");
    // A4 at half of 96 dpi.
    const QRect paper = preview->paper_rect();
    EXPECT_NEAR(paper.width(), 8.27 * 48, 1);
    EXPECT_NEAR(paper.height(), 11.69 * 48, 1);
    const QImage shot = desk_test::render(*grid);
    desk_test::save(shot, "grid_preview");
    EXPECT_GT(desk_test::dark_pixels(shot, paper), 200) << "the page's text and lines";

    modify("DataWindow.Print.Preview=no");
    EXPECT_EQ(grid->preview(), nullptr);
    EXPECT_EQ(pagestr(), "第 1 页 共 1 页") << "the preview is no longer the page source";
}

TEST_F(PreviewOnDesktop, PagingMovesThePageOnScreenAndThePageText) {
    modify("DataWindow.Print.Preview=yes DataWindow.Print.Preview.Zoom=50");
    desk::PreviewWidget* preview = grid->preview();
    ASSERT_NE(preview, nullptr);
    struct Case {
        Qt::Key key;
        int64_t page;
    };
    const Case cases[] = {{Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 3}, {Qt::Key_PageDown, 3},
                          {Qt::Key_PageUp, 2},   {Qt::Key_Home, 1},     {Qt::Key_PageUp, 1},
                          {Qt::Key_End, 3}};
    for (const Case& c : cases) {
        QTest::keyClick(preview, c.key);
        EXPECT_EQ(preview->current_page(), c.page) << c.key;
        EXPECT_EQ(pagestr(), "第 " + std::to_string(c.page) + " 页 共 3 页") << c.key;
    }
    // The summary stands on the last page only.
    const QImage last = desk_test::render(*preview);
    QTest::keyClick(preview, Qt::Key_Home);
    const QImage first = desk_test::render(*preview);
    EXPECT_NE(last, first);
}

TEST_F(PreviewOnDesktop, RulersStandAlongThePaperWhenAsked) {
    modify("DataWindow.Print.Preview=yes DataWindow.Print.Preview.Zoom=50");
    desk::PreviewWidget* preview = grid->preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->ruler_px(), 0);
    const QRect plain = preview->paper_rect();
    modify("DataWindow.Print.Preview.Rulers=yes");
    ASSERT_EQ(grid->preview(), preview) << "the same preview, now with rulers";
    const int r = preview->ruler_px();
    ASSERT_GT(r, 0);
    EXPECT_EQ(preview->paper_rect().top(), plain.top() + r);
    const QImage shot = desk_test::render(*preview);
    desk_test::save(shot, "grid_preview_rulers");
    const QRect paper = preview->paper_rect();
    EXPECT_GT(desk_test::dark_pixels(shot, QRect(paper.left(), 0, paper.width(), r)), 20)
        << "ticks across";
    EXPECT_GT(desk_test::dark_pixels(shot, QRect(0, paper.top(), r, paper.height())), 20)
        << "ticks down";
}

TEST_F(PreviewOnDesktop, TheWheelGoesThroughEveryPageAndThePageOnScreenFollows) {
    desk::PreviewWidget* preview = half_size();
    ASSERT_NE(preview, nullptr);
    QScrollBar* bar = preview->verticalScrollBar();
    ASSERT_EQ(preview->page_count(), 3);
    ASSERT_LT(preview->viewport()->height(), 2 * preview->paper_rect().height())
        << "about one page in view";
    std::vector<int64_t> seen{preview->current_page()};
    for (int i = 0; i < 200 && bar->value() < bar->maximum(); ++i) {
        wheel(*preview, true);
        if (preview->current_page() != seen.back()) seen.push_back(preview->current_page());
    }
    EXPECT_EQ(bar->value(), bar->maximum()) << "the wheel reaches the end";
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(pagestr(), "第 3 页 共 3 页");
    for (int i = 0; i < 200 && bar->value() > 0; ++i) wheel(*preview, false);
    EXPECT_EQ(preview->current_page(), 1);
    EXPECT_EQ(pagestr(), "第 1 页 共 3 页");
}

TEST_F(PreviewOnDesktop, TheScrollBarMovesThroughThePagesContinuously) {
    desk::PreviewWidget* preview = half_size();
    ASSERT_NE(preview, nullptr);
    QScrollBar* bar = preview->verticalScrollBar();
    ASSERT_EQ(preview->page_count(), 3);
    // From the top of one paper to the top of the next.
    const int stride = preview->page_rect(2).top() - preview->page_rect(1).top();
    ASSERT_GT(stride, preview->paper_rect().height());
    const int top = preview->page_rect(1).top();
    struct Case {
        double pages_down;  // how far the bar moves, in pages
        int64_t page;
    };
    const Case cases[] = {{0, 1}, {0.3, 1}, {0.7, 2}, {1, 2}, {1.4, 2}, {1.8, 3}, {9, 3}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages_down);
        bar->setValue(static_cast<int>(c.pages_down * stride));
        EXPECT_EQ(preview->current_page(), c.page);
        EXPECT_EQ(pagestr(), "第 " + std::to_string(c.page) + " 页 共 3 页");
        // The papers move with the bar.
        EXPECT_EQ(preview->page_rect(1).top(), top - bar->value());
        EXPECT_EQ(preview->page_rect(2).top() - preview->page_rect(1).top(), stride);
    }
    // The keys bring a page to the top of the view.
    QTest::keyClick(preview, Qt::Key_PageDown);
    EXPECT_EQ(preview->current_page(), 2);
    EXPECT_EQ(preview->paper_rect().top(), preview->page_rect(1).top() + stride);
    EXPECT_GT(preview->paper_rect().top(), 0);
    EXPECT_LT(preview->paper_rect().top(), 20) << "just below the grey above it";
}

TEST_F(PreviewOnDesktop, ScrolledToTheLastPageItShowsItsRowsAndItsRulers) {
    desk::PreviewWidget* preview = half_size();
    ASSERT_NE(preview, nullptr);
    QScrollBar* bar = preview->verticalScrollBar();
    modify("DataWindow.Print.Preview.Rulers=yes");
    bar->setValue(bar->maximum());
    ASSERT_EQ(preview->current_page(), 3);
    dw::render::PaintLog log;
    preview->preview().set_log(&log);
    const QImage shot = desk_test::render(*preview);
    preview->preview().set_log(nullptr);
    desk_test::save(shot, "preview_scrolled_to_page3");
    std::set<std::string> texts;
    for (const auto& o : log) texts.insert(o.text);
    EXPECT_TRUE(texts.count("料120")) << "the last row";
    EXPECT_TRUE(texts.count("合计")) << "the summary after it";
    EXPECT_TRUE(texts.count("第 3 页 共 3 页"));
    EXPECT_FALSE(texts.count("料1")) << "the first page is out of view";
    // The rulers measure the paper on screen: ticks down beside it.
    const QRect paper = preview->paper_rect();
    const int r = preview->ruler_px();
    ASSERT_GT(r, 0);
    const QRect beside(
        0, std::max(paper.top(), r), r,
        std::min(paper.bottom(), preview->viewport()->height()) - std::max(paper.top(), r));
    EXPECT_GT(desk_test::dark_pixels(shot, beside), 20);
    EXPECT_GT(desk_test::dark_pixels(shot, paper), 200) << "the page's text and lines";
}

}  // namespace
