// Every Word document built from tables, made over the demo database: the tables under column
// headings mark them as heading rows, which repeat on every page the table runs onto, and, laid
// out on its pages by the office suite, no number and no date breaks over two lines.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/open_database.h"
#include "platform/office/docx.h"
#include "platform/office/package.h"
#include "platform/runtime/mask.h"
#include "platform/siblings/w_date_define.h"
#include "platform/siblings/w_date_define_1.h"
#include "platform/siblings/w_date_define_3.h"
#include "reports/w_inven_brow.h"
#include "reports/w_invent_matall.h"
#include "reports/w_invent_matall_1.h"
#include "reports/w_invent_matall_2.h"
#include "reports/w_inventmat_graph_broz.h"
#include "sheet/w_me_manage.h"
#include "sheet/w_me_popup_reportwithp.h"
#include "sheetreport/w_me_prj_thereport.h"
#include "tests/support/report_exports.h"

namespace app::testing {
namespace {

const rt::Date kStart{2026, 11, 1};
const rt::Date kEnd{2026, 12, 31};

// The demo database in place of the fixture's empty one, under the demo plant and month, with
// every report sheet and the dialogs that open them.
class DemoDocuments : public test_support::ReportExportFixture {
  protected:
    DemoDocuments()
        : ReportExportFixture({.plant = "示范饲料厂", .month = 12, .dataobjects = true}) {
        db::open_database(ctx->sqlca, ":memory:", true);
        w_inven_brow::register_class(*ctx);
        w_invent_matall::register_class(*ctx);
        w_invent_matall_1::register_class(*ctx);
        w_invent_matall_2::register_class(*ctx);
        w_inventmat_graph_broz::register_class(*ctx);
        w_me_manage::register_class(*ctx);
        w_me_popup_reportwithp::register_class(*ctx);
        w_me_prj_thereport::register_class(*ctx);
        sib::register_record_period_dialogs(*ctx);
        sib::register_window<sib::w_date_define_1>(*ctx);
        sib::register_window<sib::w_date_define_3>(*ctx);
    }

    // A report opened from its period dialog over November and December, the demo's records
    // (the statistics for the dialog's first raw material).
    void through_period_dialog(std::string_view dialog) {
        services->drive_modal([](rt::Window& w) {
            if (auto* d1 = dynamic_cast<sib::w_date_define_1*>(&w)) {
                d1->sti = kStart;
                d1->fti = kEnd;
                rt::Runtime::current().Open(w_invent_matall_1::class_name);
                d1->cb_2.click();
                return;
            }
            if (auto* d3 = dynamic_cast<sib::w_date_define_3*>(&w)) {
                d3->em_1.user_edit(rt::format(rt::Value(kStart), "yyyy-mm-dd"));
                d3->em_2.user_edit(rt::format(rt::Value(kEnd), "yyyy-mm-dd"));
                d3->ddlb_1.user_select(1);
                d3->cb_1.click();
                return;
            }
            auto& d = dynamic_cast<sib::PeriodDialog&>(w);
            d.em_1.user_edit(rt::format(rt::Value(kStart), "yyyy-mm-dd"));
            d.em_2.user_edit(rt::format(rt::Value(kEnd), "yyyy-mm-dd"));
            d.cb_1.click();
        });
        ctx->runtime.Open(dialog);
    }

    // The production sheet report of the sheet's first seven schemes, with prices.
    w_me_prj_thereport& sheet_report() {
        auto* sheet = dynamic_cast<w_me_manage*>(ctx->runtime.Open(w_me_manage::class_name));
        EXPECT_NE(sheet, nullptr);
        for (long r = 2; r <= 8; ++r) sheet->dw_1.SetItem(r, "prj_rep7", 1);
        services->drive_modal([](rt::Window& d) {
            auto& p = static_cast<w_me_popup_reportwithp&>(d);
            p.rb_1.click();
            p.cb_1.click();
        });
        sheet->cb_5.click();
        w_me_prj_thereport* w = w_me_prj_thereport::instance();
        EXPECT_NE(w, nullptr);
        EXPECT_EQ(w->selnum, 7);
        return *w;
    }
};

// The whitespace-separated words of a text, counted.
std::map<std::string, int> words(const std::string& text) {
    std::map<std::string, int> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) ++out[w];
    return out;
}

// The numbers and dates the document's cells hold (a cell's blanks trimmed), counted.
std::map<std::string, int> numbers_and_dates(const office::word::DocumentModel& m) {
    static const std::regex number(R"(-?[0-9][0-9,]*\.?[0-9]*|[0-9]{4}[-.][0-9]{2}[-.][0-9]{2})");
    std::map<std::string, int> out;
    for (const auto& b : m.body) {
        const auto* t = std::get_if<office::word::Table>(&b);
        if (t == nullptr) continue;
        for (const auto& r : t->rows) {
            for (const auto& c : r.cells) {
                std::string s = c.text();
                s.erase(0, s.find_first_not_of(' '));
                s.erase(s.find_last_not_of(' ') + 1);
                if (std::regex_match(s, number)) ++out[s];
            }
        }
    }
    return out;
}

// How many heading rows each table of the document starts with.
std::vector<int> heading_rows(const office::word::DocumentModel& m) {
    std::vector<int> out;
    for (const auto& b : m.body) {
        const auto* t = std::get_if<office::word::Table>(&b);
        if (t == nullptr) continue;
        int n = 0;
        while (n < static_cast<int>(t->rows.size()) && t->rows[n].heading) ++n;
        out.push_back(n);
    }
    return out;
}

// The six documents built from tables over the demo data, and how many heading rows each
// table of a document starts with (the information and date tables none; every table under
// column headings its heading row; the production sheet's scheme tables their two rows of
// numbers and names, the further items of its third page none).
struct Export {
    const char* name;
    std::vector<int> headings;
};
const Export kExports[] = {
    {"inventory", {0, 1}},   {"purchase_statistics", {0, 1}},
    {"purchase", {0, 1, 1}}, {"usage", {0, 1}},
    {"production", {0, 1}},  {"production_sheet", {0, 2, 0, 2, 2, 0, 0, 0, 2}},
};

class DemoExport : public DemoDocuments, public ::testing::WithParamInterface<Export> {
  protected:
    // The export's document, saved under `file` and read back.
    office::word::DocumentModel save(const std::string& path) {
        const std::string_view name = GetParam().name;
        auto report = [&](auto* w) {
            if (w == nullptr) throw std::runtime_error(std::string(name) + " did not open");
            w->savedocfile1(w->dw_1, path);
        };
        if (name == "inventory") {
            report(dynamic_cast<w_inven_brow*>(ctx->runtime.Open(w_inven_brow::class_name)));
        } else if (name == "purchase_statistics") {
            through_period_dialog(sib::w_date_define_3::class_name);
            report(w_inventmat_graph_broz::instance());
        } else if (name == "purchase") {
            through_period_dialog(sib::w_date_define::class_name);
            report(ctx->runtime.instance<w_invent_matall>());
        } else if (name == "usage") {
            through_period_dialog(sib::w_date_define_1::class_name);
            report(ctx->runtime.instance<w_invent_matall_1>());
        } else if (name == "production") {
            through_period_dialog(sib::w_date_define_2::class_name);
            report(ctx->runtime.instance<w_invent_matall_2>());
        } else {
            w_me_prj_thereport& w = sheet_report();
            w.savedocfile1(w.dw_3, path);
        }
        EXPECT_TRUE(services->boxes.empty()) << services->boxes.front().text;
        return office::word::load_docx(office::Package::open(path));
    }
};

TEST_P(DemoExport, TablesUnderColumnHeadingsRepeatThemOnEveryPage) {
    const office::word::DocumentModel m = save(file("导出.doc"));
    EXPECT_EQ(heading_rows(m), GetParam().headings);
}

TEST_P(DemoExport, NoNumberOrDateBreaksOverTwoLinesInTheOfficeSuite) {
    if (!test_support::office_suite_available())
        GTEST_SKIP() << "libreoffice or pdftotext is not installed";
    const std::string doc = file("导出.doc");
    const office::word::DocumentModel m = save(doc);
    const std::string text = test_support::libreoffice_pdf_text(dir, doc);
    ASSERT_FALSE(text.empty());
    const std::map<std::string, int> laid_out = words(text);
    const std::map<std::string, int> written = numbers_and_dates(m);
    ASSERT_FALSE(written.empty());
    for (const auto& [number, count] : written) {
        const auto found = laid_out.find(number);
        EXPECT_GE(found == laid_out.end() ? 0 : found->second, count)
            << "\"" << number << "\" broken over two lines in\n"
            << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Reports, DemoExport, ::testing::ValuesIn(kExports),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace app::testing
