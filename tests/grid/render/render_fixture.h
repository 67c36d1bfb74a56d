#pragma once

// What the renderer's tests share: the Qt application, a stock report over an in-memory data
// store, and the text of a PDF page by page.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/grid/engine/datastore.h"
#include "tests/support/command.h"
#include "tests/support/temp_dir.h"

namespace dw::render::test {

// One QGuiApplication for the program (offscreen platform).
inline void ensure_app() {
    static int argc = 1;
    static char name[] = "test_grid_render";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics may go first at exit.
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

// A stock report on A4 with margins 110/97: header 100, detail 77, summary 80 and footer 100
// units, so 53 rows fill a portrait page. The footer carries the page text `pagestr`.
inline std::string stock_report(int orientation = 0, const std::string& extra = "") {
    return "release 5;\r\n"
           "datawindow(units=0 color=16777215 processing=0 print.documentname=\"mivo50\" "
           "print.orientation=" +
           std::to_string(orientation) +
           " print.margin.left=110 print.margin.right=110 print.margin.top=97 "
           "print.margin.bottom=97 print.paper.size=9 " +
           extra +
           ")\r\n"
           "header(height=100 color=\"536870912\")\r\n"
           "detail(height=77 color=\"536870912\")\r\n"
           "summary(height=80 color=\"536870912\")\r\n"
           "footer(height=100 color=\"536870912\")\r\n"
           "table(column=(type=char(30) name=mname dbname=\"t.mname\")\r\n"
           " column=(type=decimal(4) name=price dbname=\"t.price\")\r\n"
           " column=(type=long name=qty dbname=\"t.qty\"))\r\n"
           "text(band=header text=\"原料库存报表\" x=\"100\" y=\"10\" width=\"1500\" "
           "height=\"80\" font.face=\"宋体\" font.height=\"-12\" name=title_t)\r\n"
           "text(band=header text=\"楷体标题\" x=\"1700\" y=\"10\" width=\"800\" height=\"80\" "
           "font.face=\"楷体\" font.height=\"-10\" name=kai_t)\r\n"
           "column(band=detail id=1 x=\"100\" y=\"6\" width=\"900\" height=\"64\" "
           "font.face=\"Arial\" font.height=\"-9\" name=mname)\r\n"
           "column(band=detail id=2 x=\"1100\" y=\"6\" width=\"500\" height=\"64\" "
           "format=\"0.00\" alignment=\"1\" border=\"2\" name=price)\r\n"
           "compute(band=detail expression=\"price * qty\" x=\"1700\" y=\"6\" width=\"600\" "
           "height=\"64\" format=\"#,##0.00\" alignment=\"1\" background.mode=\"2\" "
           "background.color=\"12632256\" name=amount)\r\n"
           "text(band=summary text=\"合计\" x=\"100\" y=\"6\" width=\"400\" height=\"64\" "
           "name=total_t)\r\n"
           "compute(band=summary expression=\"sum(price * qty for all)\" x=\"1700\" y=\"6\" "
           "width=\"600\" height=\"64\" format=\"#,##0.00\" alignment=\"1\" name=total)\r\n"
           "compute(band=footer expression=\"'第 ' + string(page()) + ' 页 共 ' + "
           "string(pagecount()) + ' 页'\" x=\"100\" y=\"10\" width=\"1200\" height=\"64\" "
           "name=pagestr)\r\n"
           "line(band=header x1=\"100\" y1=\"95\" x2=\"3000\" y2=\"95\" pen.width=\"2\" "
           "pen.color=\"255\")\r\n";
}

// Fills a grid with rows "料<i>", price i, quantity 2.
inline void fill(Grid& g, int rows) {
    for (int i = 1; i <= rows; ++i) {
        long r = g.InsertRow(0);
        g.SetItem(r, "mname", rt::Value("料" + std::to_string(i)));
        g.SetItem(r, "price", rt::Value(static_cast<double>(i)));
        g.SetItem(r, "qty", rt::Value(static_cast<int64_t>(2)));
    }
}

// The output of a command.
inline std::string run(const std::string& command) {
    return test_support::command_output(command);
}

// The text of each page (pdftotext -layout), blanks collapsed to one.
inline std::vector<std::string> pdf_pages(const std::filesystem::path& pdf) {
    std::string text = test_support::pdf_text(pdf);
    std::vector<std::string> pages(1);
    bool blank = false;
    for (char c : text) {
        if (c == '\f') {
            pages.emplace_back();
            blank = false;
            continue;
        }
        bool is_blank = c == ' ' || c == '\n';
        if (is_blank) {
            if (!blank) pages.back() += ' ';
        } else {
            pages.back() += c;
        }
        blank = is_blank;
    }
    // pdftotext ends the last page with a form feed.
    if (!pages.empty() && pages.back().find_first_not_of(' ') == std::string::npos)
        pages.pop_back();
    return pages;
}

using test_support::TempDir;

}  // namespace dw::render::test
