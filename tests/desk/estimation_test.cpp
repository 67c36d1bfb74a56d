// End to end on the demo database: the frame opens the estimation sheet from its menu; its three
// bands stand where the sheet puts them, the demo entry evaluates with the "公式计算：" button and
// the estimate shows in the sheet; the window is drawn and saved as a screenshot.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QtTest/QTest>
#include <regex>

#include "app/desk/grid_widget.h"
#include "app/desk/renderer.h"
#include "estimation/w_kc.h"
#include "platform/grid/render/appearance.h"
#include "tests/desk/desktop_fixture.h"

namespace {

class EstimationOnDesktop : public desk_test::DesktopApp {
  protected:
    void SetUp() override {
        DesktopApp::SetUp();
        if (HasFatalFailure()) return;
        choose("m_kc");
        if (HasFatalFailure()) return;
        w = app::w_kc::instance();
        ASSERT_NE(w, nullptr);
        app->renderer().sheet_of(*w)->showMaximized();
        QCoreApplication::processEvents();
    }
    app::w_kc* w = nullptr;
};

TEST_F(EstimationOnDesktop, TheThreeBandsStandWhereTheSheetPutsThem) {
    expect_in_place(*w);
    // The entry grid with its buttons, above the middle row, above the input grid, the input
    // buttons and the plant's list.
    for (const rt::Control* c :
         std::initializer_list<const rt::Control*>{&w->cb_1, &w->st_3, &w->st_1, &w->cb_10}) {
        SCOPED_TRACE(c->name());
        EXPECT_GE(c->Y(), w->dw_1.Y() + w->dw_1.Height());
        EXPECT_LE(c->Y() + c->Height(), w->dw_3.Y());
    }
    EXPECT_LE(w->cb_2.Y() + w->cb_2.Height(), w->gb_1.Y() + w->gb_1.Height());
    EXPECT_LE(w->dw_3.X() + w->dw_3.Width(), w->gb_2.X());
    EXPECT_LE(w->gb_2.X() + w->gb_2.Width(), w->dw_2.X());
    EXPECT_LT(w->st_2.Y(), w->dw_2.Y());
    auto* sheet = app->renderer().sheet_of(*w);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle().toStdString(), "原料禽代谢能估测");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(EstimationOnDesktop, TheDemoEntryEvaluatesAndTheWindowIsDrawn) {
    ASSERT_GE(w->dw_1.RowCount(), 1);
    EXPECT_GE(w->dw_3.RowCount(), 1);  // the demo entry's inputs
    auto* button = qobject_cast<QAbstractButton*>(app->renderer().widget_of(w->cb_1));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    // 2.5 + 0.04 × 8.7 + 0.08 × 3.6 − 0.03 × 1.6 for the demo's maize.
    EXPECT_EQ(w->st_1.Text(), "3.09");
    auto* display = qobject_cast<QLabel*>(app->renderer().widget_of(w->st_1));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->text().toStdString(), "3.09");
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    const QImage shot = desk_test::render(*fw);
    EXPECT_FALSE(desk_test::save(shot, "w_kc").isEmpty());
    EXPECT_GT(ink(w->dw_1, "material_name"), 10);
    EXPECT_GT(ink(w->dw_3, "element_kc_sub_element_sname"), 10);
    EXPECT_GT(ink(w->dw_2, "element_name"), 10);
}

// The sheet's grids show the user names, not the database's: no cell on screen holds the name
// of a table column (the input grid once showed the raw-material column of each input
// nutrient, "ele_2").
TEST_F(EstimationOnDesktop, NoCellShowsTheNameOfATableColumn) {
    const std::regex internal("[a-z]+_[a-z0-9_]*");
    for (dw::DataWindow* g : {&w->dw_1, &w->dw_2, &w->dw_3}) {
        auto* grid = qobject_cast<desk::GridWidget*>(app->renderer().widget_of(*g));
        ASSERT_NE(grid, nullptr);
        ASSERT_GE(g->RowCount(), 1);
        const long columns = std::stol(g->Describe("datawindow.column.count"));
        for (long c = 1; c <= columns; ++c) {
            const std::string name = g->Describe("#" + std::to_string(c) + ".name");
            if (g->Describe("#" + std::to_string(c) + ".coltype").rfind("char", 0) != 0) continue;
            if (grid->cell_rect(1, name).isEmpty()) continue;  // not on screen
            const std::string shown = rt::text_or_empty(g->GetItemString(1, name));
            EXPECT_FALSE(std::regex_match(shown, internal))
                << g->name() << "." << name << " shows " << shown;
        }
    }
}

// The plant's nutrient list shows every unit whole ("Mcal/kg" included), with nothing to scroll
// across to.
TEST_F(EstimationOnDesktop, ThePlantsNutrientsShowTheirUnitsWhole) {
    auto* grid = qobject_cast<desk::GridWidget*>(app->renderer().widget_of(w->dw_2));
    ASSERT_NE(grid, nullptr);
    const QRect cell = grid->cell_rect(1, "element_unit");
    ASSERT_FALSE(cell.isEmpty());
    // The column's own font (Arial, 9 points).
    const QFontMetrics metrics(dw::render::make_font("Arial", 9));
    long widest_row = 0;
    int widest = 0;
    for (long r = 1; r <= w->dw_2.RowCount(); ++r) {
        const QString text =
            QString::fromStdString(rt::text_or_empty(w->dw_2.GetItemString(r, "element_unit")));
        const int px = metrics.horizontalAdvance(text);
        if (px > widest) widest = px, widest_row = r;
    }
    ASSERT_GT(widest_row, 0);
    EXPECT_LE(widest + 4, cell.width())
        << rt::text_or_empty(w->dw_2.GetItemString(widest_row, "element_unit"));
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
}

}  // namespace
