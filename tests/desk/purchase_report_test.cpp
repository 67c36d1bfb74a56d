// The purchase report on the demo database: 报表 → 原料采购报表 opens its period dialog, whose
// "确定" opens the report sheet with both sections on screen; the frame's save command writes
// the Word document and the Excel workbook.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest/QTest>
#include <set>
#include <string>

#include "app/desk/grid_widget.h"
#include "app/desk/preview_widget.h"
#include "app/desk/renderer.h"
#include "platform/grid/render/preview.h"
#include "platform/office/docx.h"
#include "platform/office/excel.h"
#include "platform/office/package.h"
#include "platform/runtime/headless_services.h"
#include "platform/siblings/frame.h"
#include "platform/siblings/w_date_define.h"
#include "reports/w_invent_matall.h"
#include "tests/desk/desktop_fixture.h"

namespace {

class PurchaseReportOnDesktop : public desk_test::DesktopApp {
  protected:
    // 报表 → 原料采购报表; in the period dialog the user types the period and presses "确定".
    void open_report(const char* from, const char* to) {
        bool shown = false;
        app->services().set_dialog_hook([&](QDialog& d) {
            auto* period = app->context().runtime.instance<sib::w_date_define>();
            if (period == nullptr || &d != app->renderer().dialog_of(*period)) return false;
            shown = true;
            d.show();
            EXPECT_EQ(d.windowTitle().toStdString(), "原料采购报表期间");
            for (auto [field, text] :
                 {std::pair{&period->em_1, from}, std::pair{&period->em_2, to}}) {
                auto* edit = qobject_cast<QLineEdit*>(app->renderer().widget_of(*field));
                EXPECT_NE(edit, nullptr);
                if (edit == nullptr) continue;
                edit->setText(QString::fromUtf8(text));
                emit edit->editingFinished();
            }
            EXPECT_FALSE(desk_test::save(desk_test::render(d), "w_date_define").isEmpty());
            QTest::mouseClick(
                qobject_cast<QAbstractButton*>(app->renderer().widget_of(period->cb_1)),
                Qt::LeftButton);
            return true;
        });
        choose("m_invent_matall");
        app->services().set_dialog_hook(nullptr);
        ASSERT_TRUE(shown);
        EXPECT_EQ(app->context().runtime.instance<sib::w_date_define>(), nullptr);
        sheet = app::w_invent_matall::instance();
        ASSERT_NE(sheet, nullptr);
        grid = qobject_cast<desk::GridWidget*>(app->renderer().widget_of(sheet->dw_1));
        ASSERT_NE(grid, nullptr);
        QCoreApplication::processEvents();
    }

    app::w_invent_matall* sheet = nullptr;
    desk::GridWidget* grid = nullptr;
};

TEST_F(PurchaseReportOnDesktop, ThePeriodDialogOpensTheReportWithBothSectionsOnScreen) {
    open_report("2026-11-01", "2026-12-31");
    EXPECT_TRUE(sheet->is_sheet());
    EXPECT_EQ(app->renderer().sheet_of(*sheet)->windowTitle().toStdString(), "原料采购报表");
    EXPECT_EQ(sheet->dw_1.ObjectProperty("sti_text", "Text"), "2026-11-01");
    dw::Grid* cwx = sheet->dw_1.GetChild("cwx");
    dw::Grid* cwy = sheet->dw_1.GetChild("cwy");
    ASSERT_TRUE(cwx != nullptr && cwy != nullptr);
    EXPECT_GT(cwx->RowCount(), 5);
    EXPECT_GT(cwy->RowCount(), cwx->RowCount());

    // The composite out of preview shows as its pages one below the other: the summary on the
    // first, the detail from the top of the second.
    desk::PreviewWidget* pages = grid->preview();
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(pages->isVisible());
    EXPECT_EQ(pages->mode(), desk::PreviewWidget::Mode::Continuous);
    ASSERT_GE(pages->page_count(), 2);
    dw::render::PaintLog log;
    pages->preview().set_log(&log);
    const QImage first = desk_test::render(*app->renderer().sheet_of(*sheet));
    EXPECT_FALSE(desk_test::save(first, "w_invent_matall").isEmpty());
    pages->set_current_page(2);
    const QImage second = desk_test::render(*app->renderer().sheet_of(*sheet));
    EXPECT_FALSE(desk_test::save(second, "w_invent_matall_detail").isEmpty());
    pages->preview().set_log(nullptr);
    std::set<const dw::Grid*> painted;
    std::string texts;
    for (const auto& e : log) {
        painted.insert(e.grid);
        texts += e.text + " ";
    }
    EXPECT_TRUE(painted.count(cwx) && painted.count(cwy)) << "both nested reports painted";
    EXPECT_NE(texts.find("总计"), std::string::npos) << texts;
    EXPECT_NE(texts.find("库存量(吨)"), std::string::npos) << texts;
    EXPECT_FALSE(desk_test::is_blank(first, grid->geometry()));
    EXPECT_NE(first, second);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(PurchaseReportOnDesktop, TheFramesSaveCommandWritesWordAndExcel) {
    open_report("2026-12-01", "2026-12-31");
    const std::string doc = (dir.path() + "/采购.doc").toStdString();
    const std::string xls = (dir.path() + "/采购.xls").toStdString();
    int dialogs = 0;
    for (const std::string& target : {doc, xls}) {
        app->services().set_dialog_hook([&](QDialog& d) {
            auto* fd = dynamic_cast<QFileDialog*>(&d);
            if (fd == nullptr) return false;
            ++dialogs;
            fd->selectFile(QString::fromStdString(target));
            static_cast<QDialog*>(fd)->accept();
            return true;
        });
        choose("m_savedata");
    }
    app->services().set_dialog_hook(nullptr);
    EXPECT_EQ(dialogs, 2);
    auto m = office::word::load_docx(office::Package::open(doc));
    ASSERT_GE(m.table_count(), 2u);
    EXPECT_EQ(m.table(2)->rows.at(1).cells.at(1).text(), "玉米");
    const auto book = office::excel::load_workbook_file(xls);
    EXPECT_EQ(book->worksheet(1).text(13, 3), "玉米");
    EXPECT_EQ(book->worksheet(2).text(4, 2), "玉米");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// The user types a name without an extension and picks the CSV type: the report is saved as a
// CSV file of that name with the type's extension, both sections in it.
TEST_F(PurchaseReportOnDesktop, TheCsvTypeChosenSavesTheReportForASpreadsheet) {
    open_report("2026-11-01", "2026-12-31");
    app->services().set_dialog_hook([&](QDialog& d) {
        auto* fd = dynamic_cast<QFileDialog*>(&d);
        if (fd == nullptr) return false;
        fd->selectNameFilter(fd->nameFilters().value(1));
        EXPECT_TRUE(fd->selectedNameFilter().contains("*.CSV"));
        fd->selectFile(dir.path() + "/采购");
        static_cast<QDialog*>(fd)->accept();
        return true;
    });
    choose("m_savedata");
    app->services().set_dialog_hook(nullptr);
    const QString csv = dir.path() + "/采购.CSV";
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no file " << csv.toStdString();
    const std::string text = file.readAll().toStdString();
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF原料代码,编号,原料名称,购入量(吨),", 0), 0u) << text;
    EXPECT_NE(text.find("\r\n\r\n原料代码,编号,原料名称,购入量(吨),单位,"), std::string::npos)
        << "the detail after the summary";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // Kept beside the screenshots, for a look in an office suite.
    QFile::remove(desk_test::screenshot_dir() + "/w_invent_matall.csv");
    EXPECT_TRUE(file.copy(desk_test::screenshot_dir() + "/w_invent_matall.csv"));
}

// A save into a folder that is not there: the warning names the file and the cause, for Word as
// for text, and no runtime-error box shows.
TEST_F(PurchaseReportOnDesktop, ASaveThatCannotBeWrittenShowsTheFileAndTheCause) {
    open_report("2026-12-01", "2026-12-31");
    for (auto [name, shot] :
         {std::pair{"采购.doc", "save_warning_doc"}, {"采购.txt", "save_warning_txt"}}) {
        SCOPED_TRACE(name);
        const QString target = dir.path() + "/没有的文件夹/" + QString::fromUtf8(name);
        std::vector<std::string> shown;
        app->services().set_dialog_hook([&](QDialog& d) {
            if (auto* fd = dynamic_cast<QFileDialog*>(&d)) {
                // Typed whole into the name field (selectFile would look for the folder).
                auto* name_field = fd->findChild<QLineEdit*>("fileNameEdit");
                EXPECT_NE(name_field, nullptr);
                if (name_field != nullptr) name_field->setText(target);
                static_cast<QDialog*>(fd)->accept();
                return true;
            }
            auto* box = dynamic_cast<QMessageBox*>(&d);
            if (box == nullptr) return false;
            shown.push_back(box->windowTitle().toStdString() + "/" + box->text().toStdString());
            box->show();
            EXPECT_FALSE(desk_test::save(desk_test::render(*box), shot).isEmpty());
            box->buttons().front()->click();
            return true;
        });
        choose("m_savedata");
        app->services().set_dialog_hook(nullptr);
        EXPECT_EQ(shown,
                  std::vector<std::string>{"警告/文件存储错误 ！\n文件“" + target.toStdString() +
                                           "”不能保存：文件夹不存在"});
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// Without a desktop: the menu item is enabled once its dialog is registered and opens it as a
// dialog of the frame (run modally), not as a sheet.
TEST(PurchaseReportMenu, TheItemOpensThePeriodDialogOverTheFrame) {
    sib::Context ctx(std::make_unique<rt::HeadlessServices>());
    sib::register_frame_classes(ctx);
    auto& frame = dynamic_cast<sib::w_genapp_frame&>(*ctx.runtime.Open("w_genapp_frame"));
    const sib::MenuItem* item = frame.menu().item("m_invent_matall");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "原料采购报表");
    EXPECT_FALSE(item->enabled);
    EXPECT_EQ(frame.menu_select("m_invent_matall"), 0);

    sib::register_record_period_dialogs(ctx);
    frame.menu().fit_to_classes(ctx.runtime);
    EXPECT_TRUE(item->enabled);
    auto& services = static_cast<rt::HeadlessServices&>(ctx.services());
    bool ran = false;
    services.drive_modal([&](rt::Window& w) {
        ran = true;
        EXPECT_EQ(w.class_name(), "w_date_define");
        EXPECT_FALSE(w.is_sheet());
        EXPECT_EQ(w.parent_window(), &frame);
        ctx.runtime.Close(w);
    });
    EXPECT_EQ(frame.menu_select("m_invent_matall"), 1);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ctx.runtime.sheets_of(frame).empty());
}

}  // namespace
