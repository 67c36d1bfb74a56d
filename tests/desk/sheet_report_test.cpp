// The production sheet report on the desktop: opened from the frame's menu through the sheet's
// "报表", it fills the frame and shows its composite report in print preview; a right click on
// the sheet outside the report closes it; the frame's ruler and zoom commands act on its
// preview. Out of preview the grid widget shows a composite's
// pages one below the other. Screenshots of the report.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest/QTest>

#include "app/desk/grid_widget.h"
#include "app/desk/preview_widget.h"
#include "platform/db/open_database.h"
#include "platform/grid/syntax/dataobjects.h"
#include "sheet/w_me_manage.h"
#include "sheet/w_me_popup_reportwithp.h"
#include "sheetreport/w_me_prj_thereport.h"
#include "tests/desk/desktop_fixture.h"
#include "tests/desk/on_desktop.h"

namespace {

class SheetReportOnDesktop : public desk_test::DesktopApp {
  protected:
    void SetUp() override {
        DesktopApp::SetUp();
        if (HasFatalFailure()) return;
        // The price question (its own desktop test presses its buttons) confirms at once.
        sib::Context& ctx = app->context();
        ctx.runtime.register_class(app::w_me_popup_reportwithp::class_name, [&ctx](rt::Runtime&) {
            auto p = std::make_unique<app::w_me_popup_reportwithp>(ctx);
            app::w_me_popup_reportwithp* self = p.get();
            p->on("open", [self](const rt::Args&) { return self->cb_1_clicked(); });
            return p;
        });
    }

    // The sheet from the menu, two schemes ticked, its "报表" pressed, the prices confirmed.
    app::w_me_prj_thereport* open_report() {
        choose("m_me_manage");
        app::w_me_manage* sheet = app::w_me_manage::instance();
        if (sheet == nullptr) return nullptr;
        sheet->dw_1.SetItem(2, "prj_rep7", 1);
        sheet->dw_1.SetItem(3, "prj_rep7", 1);
        QTest::mouseClick(qobject_cast<QAbstractButton*>(app->renderer().widget_of(sheet->cb_5)),
                          Qt::LeftButton);
        QCoreApplication::processEvents();
        return app::w_me_prj_thereport::instance();
    }
    desk::GridWidget* grid_of(app::w_me_prj_thereport& w) {
        return qobject_cast<desk::GridWidget*>(app->renderer().widget_of(w.dw_3));
    }
};

TEST_F(SheetReportOnDesktop, TheReportFillsTheFrameInPrintPreview) {
    app::w_me_prj_thereport* w = open_report();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(w->selnum, 2);
    QMdiSubWindow* s = app->renderer().sheet_of(*w);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle().toStdString(), "配方生产单报表");
    EXPECT_EQ(s->mdiArea()->activeSubWindow(), s);
    EXPECT_EQ(s->pos(), QPoint(0, 0));
    EXPECT_NEAR(s->width(), s->mdiArea()->viewport()->width(), 2);
    expect_in_place(*w);
    desk::GridWidget* grid = grid_of(*w);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->preview(), nullptr);
    EXPECT_EQ(grid->preview()->mode(), desk::PreviewWidget::Mode::Pages);
    EXPECT_EQ(grid->preview()->page_count(), 4);
    const QImage shot = desk_test::render(*grid->preview()->viewport());
    EXPECT_GT(desk_test::dark_pixels(shot, grid->preview()->paper_rect()), 500);
    EXPECT_FALSE(desk_test::save(desk_test::render(*fw), "w_me_prj_thereport").isEmpty());
}

TEST_F(SheetReportOnDesktop, RulersAndZoomFromTheFramesMenu) {
    app::w_me_prj_thereport* w = open_report();
    ASSERT_NE(w, nullptr);
    desk::GridWidget* grid = grid_of(*w);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->preview(), nullptr);
    const QRect paper = grid->preview()->paper_rect();
    EXPECT_EQ(grid->preview()->ruler_px(), 0);
    choose("m_ruler");
    EXPECT_EQ(w->dw_3.Describe("DataWindow.Print.Preview.Rulers"), "Yes");
    ASSERT_NE(grid->preview(), nullptr);
    EXPECT_GT(grid->preview()->ruler_px(), 0);
    EXPECT_FALSE(desk_test::save(desk_test::render(*fw), "w_me_prj_thereport_rulers").isEmpty());
    choose("m_zoom150");
    EXPECT_EQ(w->dw_3.Describe("DataWindow.Print.Preview.Zoom"), "150");
    // The paper grows by half.
    EXPECT_NEAR(grid->preview()->paper_rect().width(), paper.width() * 1.5, 2);
    EXPECT_FALSE(desk_test::save(desk_test::render(*fw), "w_me_prj_thereport_zoom150").isEmpty());
    choose("m_ruler");
    EXPECT_EQ(w->dw_3.Describe("DataWindow.Print.Preview.Rulers"), "No");
    EXPECT_EQ(grid->preview()->ruler_px(), 0);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(SheetReportOnDesktop, ARightClickOutsideTheReportClosesTheSheet) {
    app::w_me_prj_thereport* w = open_report();
    ASSERT_NE(w, nullptr);
    desk::WindowView* view = app->renderer().view_of(*w);
    ASSERT_NE(view, nullptr);
    // On the report itself the click is the report's: the sheet stays.
    QTest::mouseClick(grid_of(*w)->preview()->viewport(), Qt::RightButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(app::w_me_prj_thereport::instance(), w);
    // Beside it, on the sheet.
    const QRect report = app->renderer().widget_of(w->dw_3)->geometry();
    ASSERT_LT(report.right() + 2, view->width());
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(report.right() + 2, report.center().y()));
    QCoreApplication::processEvents();
    EXPECT_EQ(app::w_me_prj_thereport::instance(), nullptr);
    EXPECT_NE(app::w_me_manage::instance(), nullptr);
}

TEST_F(SheetReportOnDesktop, TheWheelAndTheScrollBarGoThroughAllItsPages) {
    app::w_me_prj_thereport* w = open_report();
    ASSERT_NE(w, nullptr);
    desk::GridWidget* grid = grid_of(*w);
    ASSERT_NE(grid, nullptr);
    desk::PreviewWidget* pages = grid->preview();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->page_count(), 4);
    auto pagestr = [&] { return rt::String(w->dw_3.GetItemString(1, "pagestr")); };
    // The wheel, notch by notch, until page 3 is the page on screen.
    QWidget* v = pages->viewport();
    const QPointF at(v->width() / 2.0, v->height() / 2.0);
    auto notch = [&] {
        QWheelEvent e(at, v->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(v, &e);
    };
    for (int i = 0; i < 500 && pages->current_page() < 3; ++i) notch();
    ASSERT_EQ(pages->current_page(), 3);
    EXPECT_EQ(pagestr(), "第 3 页 共 4 页");
    EXPECT_TRUE(v->rect().intersects(pages->paper_rect()));
    EXPECT_FALSE(desk_test::save(desk_test::render(*fw), "w_me_prj_thereport_page3").isEmpty());
    QScrollBar* bar = pages->verticalScrollBar();
    bar->setValue(bar->maximum());
    EXPECT_EQ(pages->current_page(), 4);
    EXPECT_EQ(pagestr(), "第 4 页 共 4 页");
    bar->setValue(0);
    EXPECT_EQ(pages->current_page(), 1);
}

// A window holding the production sheet's composite over a few work-table lines.
class CompositeWindow : public rt::Window {
  public:
    explicit CompositeWindow(rt::Runtime& r) : rt::Window(r, "w_composite_test") {
        window_type = rt::WindowType::Popup;
        Resize(2400, 1600);
        rt::place(dw_1, 0, 0, 2300, 1400);
        dw_1.vscroll_bar = dw_1.hscroll_bar = true;
    }
    dw::DataWindow dw_1{*this, "dw_1"};
};

class CompositeOnScreen : public desk_test::OnDesktop {};

TEST_F(CompositeOnScreen, OutOfPreviewTheGridShowsItsPagesOneBelowTheOther) {
    dw::set_dataobject_path({std::string(FM_SOURCE_DIR) + "/dataobjects"});
    db::open_database(ctx->sqlca, ":memory:", false);
    for (int i = 0; i < 30; ++i) {
        for (const char* prj : {"   1\r\n甲", "   2\r\n乙"}) {
            ctx->sqlca.execute(
                "INSERT INTO me_tmp_table (labelname, val, material_price, prj_name, labelno) "
                "VALUES (?, ?, 2.5, ?, 1)",
                {{"", std::to_string(10 + i) + "原料"}, {"", 10.0 + i}, {"", prj}});
            ctx->sqlca.execute(
                "INSERT INTO tmp_table (labelname, val, element_price, prj_name, labelno) "
                "VALUES (?, ?, '%', ?, 2)",
                {{"", std::to_string(20 + i) + "营养素"}, {"", 1.5}, {"", prj}});
        }
    }
    auto made = std::make_unique<CompositeWindow>(ctx->runtime);
    CompositeWindow& w = show(std::move(made));
    w.dw_1.DataObject("dw_me_composite");
    w.dw_1.Modify("DataWindow.Print.Preview=no");
    for (const char* n : {"dwme", "dwele"}) {
        dw::Grid* g = w.dw_1.GetChild(n);
        g->SetTransObject(ctx->sqlca);
        if (std::string(n) == "dwme") {
            g->Retrieve(1);
        } else {
            g->Retrieve();
        }
    }
    w.dw_1.SetObjectProperty("st_factory", "text", "示范厂 生产配方单");
    renderer->refresh();
    auto* grid = widget_of<desk::GridWidget>(w.dw_1);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->preview(), nullptr);
    desk::PreviewWidget& pages = *grid->preview();
    EXPECT_EQ(pages.mode(), desk::PreviewWidget::Mode::Continuous);
    EXPECT_EQ(pages.ruler_px(), 0);
    ASSERT_GE(pages.page_count(), 2);
    QImage shot = desk_test::render(*pages.viewport());
    EXPECT_GT(desk_test::dark_pixels(shot, shot.rect()), 500);
    EXPECT_FALSE(desk_test::save(desk_test::render(*renderer->dialog_of(w)), "composite_on_screen")
                     .isEmpty());
    // Scrolled to the second page, that is the page on screen.
    EXPECT_EQ(w.dw_1.GetItemString(1, "pagestr").as_string(),
              "第 1 页 共 " + std::to_string(pages.page_count()) + " 页");
    pages.set_current_page(2);
    EXPECT_GT(pages.verticalScrollBar()->value(), 0);
    EXPECT_EQ(w.dw_1.GetItemString(1, "pagestr").as_string(),
              "第 2 页 共 " + std::to_string(pages.page_count()) + " 页");
    // In print preview it shows one page on its paper.
    w.dw_1.Modify("DataWindow.Print.Preview=yes");
    renderer->refresh();
    ASSERT_NE(grid->preview(), nullptr);
    EXPECT_EQ(grid->preview()->mode(), desk::PreviewWidget::Mode::Pages);
}

}  // namespace
