// The data-entry sheets of the demo database printed from the frame's menu (文件 → 打印) to a
// PDF. The production formula sheet is far wider than its portrait paper: it prints on pages
// across, cut between its columns, with the scheme columns 选择, 方案号 and 方案名称 at the left
// of every page, and every raw material and nutrient on exactly one page of each row of pages.
// The record editors print their grids the same way, every caption on every page.

#include <gtest/gtest.h>

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <map>
#include <sstream>

#include "app/desk/printing.h"
#include "platform/grid/render/layout.h"
#include "sheet/w_me_manage.h"
#include "tests/desk/desktop_fixture.h"
#include "tests/grid/render/render_fixture.h"

namespace {

// The words of a page's text, counted.
std::map<std::string, int> words(const std::string& text) {
    std::map<std::string, int> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) ++out[w];
    return out;
}

class SheetPrint : public desk_test::DesktopApp {
  protected:
    void SetUp() override {
        DesktopApp::SetUp();
        pdf = dir.path() + "/打印.pdf";
        desk::set_print_dialog_hook([this](QPrintDialog& d) {
            d.printer()->setOutputFormat(QPrinter::PdfFormat);
            d.printer()->setOutputFileName(pdf);
            static_cast<QDialog&>(d).done(QDialog::Accepted);
            return true;
        });
    }
    void TearDown() override {
        desk::set_print_dialog_hook(nullptr);
        DesktopApp::TearDown();
    }
    // 文件 → 打印 on the active sheet; the text of each page printed.
    std::vector<std::string> print() {
        QFile::remove(pdf);
        choose("m_print");
        return dw::render::test::pdf_pages(pdf.toStdString());
    }

    QString pdf;
};

TEST_F(SheetPrint, EveryMaterialAndNutrientPrintsOncePerRowOfPagesBesideTheSchemeColumns) {
    choose("m_me_manage");
    app::w_me_manage* sheet = app::w_me_manage::instance();
    ASSERT_NE(sheet, nullptr);
    dw::DataWindow& dw_1 = sheet->dw_1;
    // More schemes than one page holds: two rows of pages.
    for (int i = 1; i <= 50; ++i) {
        const long row = dw_1.InsertRow(0);
        dw_1.SetItem(row, "prj_num", rt::Value(static_cast<int64_t>(100 + i)));
        dw_1.SetItem(row, "prj_hname", rt::Value("添加方案" + std::to_string(i)));
    }
    // The captions of the material and nutrient columns, as the sheet made them.
    std::vector<std::string> captions;
    for (const dw::Element& e : dw_1.definition().objects) {
        const std::string name = e.name();
        if (dw::iequals(e.band(), "header") && name.ends_with("_t") &&
            (name.starts_with("mcode_") || name.starts_with("ename_")))
            captions.push_back(e.props.get("text"));
    }
    ASSERT_GT(captions.size(), 20u) << "the demo's raw materials and nutrients";

    const std::vector<std::string> pages = print();
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    const dw::render::PageLayout layout(dw_1);
    const size_t across = static_cast<size_t>(layout.across());
    ASSERT_GT(across, 1u);
    ASSERT_EQ(pages.size(), 2 * across) << "across, then the next rows down";
    const std::string first = rt::String(dw_1.GetItemString(2, "prj_hname"));
    const std::string last = rt::String(dw_1.GetItemString(dw_1.RowCount(), "prj_hname"));
    for (size_t row = 0; row < 2; ++row) {
        std::map<std::string, int> seen;
        for (size_t k = row * across; k < (row + 1) * across; ++k) {
            SCOPED_TRACE("page " + std::to_string(k + 1));
            const auto w = words(pages[k]);
            for (const char* fixed : {"选择", "方案号", "方案名称"}) EXPECT_EQ(w.count(fixed), 1u);
            EXPECT_EQ(w.count(first), row == 0 ? 1u : 0u);
            EXPECT_EQ(w.count(last), row == 1 ? 1u : 0u);
            for (const auto& [word, n] : w) seen[word] += n;
        }
        // A name may head a raw material and a nutrient (食盐): once for each.
        for (const std::string& caption : captions) {
            EXPECT_EQ(seen[caption], std::count(captions.begin(), captions.end(), caption))
                << caption << " in row of pages " << row + 1;
        }
    }
}

TEST_F(SheetPrint, TheRecordEditorsPrintEveryCaptionOnEveryPage) {
    const char* const editors[][2] = {{"m_inventmat_manag", "w_inventmat_manag"},
                                      {"m_invent_prj_manag", "w_invent_prj_manag"},
                                      {"m_mat_sort_for", "w_mat_sort_for"}};
    for (const auto& [item, cls] : editors) {
        SCOPED_TRACE(cls);
        choose(item);
        rt::Window* w = app->context().runtime.global_reference(cls);
        ASSERT_NE(w, nullptr);
        app->context().runtime.activate(*w);
        QCoreApplication::processEvents();
        auto* grid = dynamic_cast<dw::DataWindow*>(w->control("dw_1"));
        ASSERT_NE(grid, nullptr);
        std::vector<std::string> captions;
        for (const dw::Element& e : grid->definition().objects) {
            // The captions shown: a hidden heading only heads its column in saved files.
            if (dw::iequals(e.band(), "header") && dw::iequals(e.kind, "text") &&
                e.props.get("visible") != "0")
                captions.push_back(e.props.get("text"));
        }
        ASSERT_FALSE(captions.empty());
        const std::vector<std::string> pages = print();
        ASSERT_EQ(static_cast<int64_t>(pages.size()), dw::render::PageLayout(*grid).page_count());
        for (const std::string& page : pages) {
            const auto seen = words(page);
            for (const std::string& caption : captions)
                EXPECT_EQ(seen.count(caption), 1u) << caption;
        }
        app->context().runtime.Close(*w);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
