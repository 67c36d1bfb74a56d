// End to end on the demo database: 报表 → 原料使用报表 shows the period dialog; the dates typed
// and "确定" pressed open the usage report in print preview with its texts; the frame's save
// command writes it as a Word document and as an Excel workbook.

#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <string>

#include "app/desk/grid_widget.h"
#include "app/desk/preview_widget.h"
#include "app/desk/renderer.h"
#include "platform/office/docx.h"
#include "platform/office/excel.h"
#include "platform/office/package.h"
#include "platform/siblings/w_date_define_1.h"
#include "reports/w_invent_matall_1.h"
#include "tests/desk/desktop_fixture.h"

namespace {

class UsageReportOnDesktop : public desk_test::DesktopApp {
  protected:
    // 报表 → 原料使用报表, the demo's December typed into the period dialog, then "确定".
    void open_report() {
        app->services().set_dialog_hook([this](QDialog& d) {
            if (auto* box = dynamic_cast<QMessageBox*>(&d)) {
                boxes.push_back(box->text().toStdString());
                box->buttons().front()->click();
                return true;
            }
            auto* period = app->context().runtime.instance<sib::w_date_define_1>();
            if (period == nullptr || &d != app->renderer().dialog_of(*period)) return false;
            d.show();
            QCoreApplication::processEvents();
            EXPECT_EQ(d.windowTitle().toStdString(), "原料使用报表期间");
            edit(period->em_1, "2026-12-01");
            edit(period->em_2, "2026-12-31");
            EXPECT_FALSE(desk_test::save(desk_test::render(d), "w_date_define_1").isEmpty());
            click(period->cb_1);
            return true;
        });
        choose("m_invent_matall_1");
        app->services().set_dialog_hook(nullptr);
        EXPECT_EQ(app->context().runtime.global_reference("w_date_define_1"), nullptr);
        sheet = app::w_invent_matall_1::instance();
        ASSERT_NE(sheet, nullptr);
        grid = qobject_cast<desk::GridWidget*>(app->renderer().widget_of(sheet->dw_1));
        ASSERT_NE(grid, nullptr);
    }

    app::w_invent_matall_1* sheet = nullptr;
    desk::GridWidget* grid = nullptr;
};

TEST_F(UsageReportOnDesktop, OpensThroughItsPeriodDialogInPreviewWithItsTexts) {
    open_report();
    if (HasFatalFailure()) return;
    EXPECT_EQ(app->renderer().sheet_of(*sheet)->windowTitle().toStdString(), "原料使用报表");
    EXPECT_TRUE(fw->action("m_ruler")->isEnabled());
    EXPECT_FALSE(fw->action("m_readdata")->isEnabled());
    ASSERT_NE(grid->preview(), nullptr);
    EXPECT_TRUE(grid->preview()->isVisible());
    EXPECT_EQ(sheet->dw_1.RowCount(), 12) << "the demo plant's December usage";
    EXPECT_EQ(sheet->dw_1.ObjectProperty("text_plant", "Text"), app->context().cplant);
    EXPECT_EQ(sheet->dw_1.ObjectProperty("sti_text", "Text"), "2026-12-01");
    EXPECT_EQ(sheet->dw_1.ObjectProperty("eti_text", "Text"), "2026-12-31");
    const QImage image = desk_test::render(*app->renderer().sheet_of(*sheet));
    EXPECT_FALSE(desk_test::save(image, "w_invent_matall_1").isEmpty());
    EXPECT_FALSE(desk_test::is_blank(image, grid->preview()->paper_rect()));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(UsageReportOnDesktop, TheSaveCommandWritesWordAndExcel) {
    open_report();
    if (HasFatalFailure()) return;
    const std::string doc = (dir.path() + "/原料使用.doc").toStdString();
    const std::string xls = (dir.path() + "/原料使用.xls").toStdString();
    EXPECT_EQ(save_with_the_menu(doc), 1);
    EXPECT_EQ(save_with_the_menu(xls), 1);
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    auto m = office::word::load_docx(office::Package::open(doc));
    ASSERT_GE(m.table_count(), 2u);
    EXPECT_EQ(m.table(1)->rows.at(0).cells.at(1).text(), app->context().cplant);
    EXPECT_EQ(m.table(1)->rows.at(1).cells.at(1).text(), "2026-12-01");
    const auto book = office::excel::load_workbook_file(xls);
    const auto& s = book->worksheet(1);
    EXPECT_EQ(s.text(5, 3), app->context().cplant);
    EXPECT_EQ(s.text(6, 6), "2026-12-31");
    EXPECT_EQ(s.text(12, 3), "玉米");
    EXPECT_EQ(s.text(24, 6), "417.00") << "the total below the twelve records";
}

}  // namespace
