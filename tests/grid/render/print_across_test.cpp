// A grid wider than its paper: where its width is cut into pages across, which columns repeat
// at the left, how the pages are numbered (across, then down) and what each printed page holds.

#include <QImage>
#include <QPainter>
#include <map>
#include <sstream>

#include "platform/grid/engine/datawindow.h"
#include "platform/grid/render/layout.h"
#include "platform/grid/render/paint.h"
#include "platform/grid/render/preview.h"
#include "platform/grid/render/print_job.h"
#include "platform/runtime/headless_services.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/window.h"
#include "tests/grid/render/render_fixture.h"

namespace dw::render::test {
namespace {

// A grid presentation on portrait A4 (3408 units across inside the margins): the column `code`
// (x 10, `code_width` wide, a key column unless `code_key` is false), then `columns` columns
// c1, c2, ... of `width` units, 10 apart, under their captions "列1", "列2", ...; the footer's
// page text stands under `code`. `extra` adds display objects.
std::string wide_report(int columns, int width, int code_width = 400, bool code_key = true,
                        const std::string& extra = "") {
    std::string table = "table(column=(type=char(10) " + std::string(code_key ? "key=yes " : "") +
                        "name=code dbname=\"t.code\")";
    std::string objects = "text(band=header text=\"编号\" x=\"10\" y=\"6\" width=\"" +
                          std::to_string(code_width) +
                          "\" height=\"64\" name=code_t)\r\n"
                          "column(band=detail id=1 x=\"10\" y=\"6\" width=\"" +
                          std::to_string(code_width) + "\" height=\"64\" name=code)\r\n" +
                          "compute(band=footer expression=\"'第 ' + string(page()) + ' 页 共 ' + "
                          "string(pagecount()) + ' 页'\" x=\"10\" y=\"10\" width=\"" +
                          std::to_string(code_width) + "\" height=\"64\" name=pagestr)\r\n";
    for (int i = 1; i <= columns; ++i) {
        const std::string n = std::to_string(i);
        const std::string x = std::to_string(20 + code_width + (i - 1) * (width + 10));
        const std::string w = std::to_string(width);
        table += " column=(type=decimal(2) name=c" + n + " dbname=\"t.c" + n + "\")";
        objects += "text(band=header text=\"列" + n + "\" x=\"" + x + "\" y=\"6\" width=\"" + w +
                   "\" height=\"64\" name=c" + n + "_t)\r\n";
        objects += "column(band=detail id=" + std::to_string(i + 1) + " x=\"" + x +
                   "\" y=\"6\" width=\"" + w + "\" height=\"64\" format=\"0.00\" name=c" + n +
                   ")\r\n";
    }
    return "release 5;\r\n"
           "datawindow(units=0 color=16777215 processing=1 print.margin.left=110 "
           "print.margin.right=110 print.margin.top=97 print.margin.bottom=97 "
           "print.paper.size=9)\r\n"
           "header(height=77) detail(height=77) summary(height=1) footer(height=100)\r\n" +
           table + ")\r\n" + objects + extra;
}

// Rows "行1", "行2", ... with the value i.i in every column.
void fill_wide(Grid& g, int rows) {
    for (int r = 1; r <= rows; ++r) {
        const long row = g.InsertRow(0);
        g.SetItem(row, "code", rt::Value("行" + std::to_string(r)));
        for (int c = 2; c <= static_cast<int>(g.columns().size()); ++c)
            g.SetItem(row, c, rt::Value(r + r / 10.0));
    }
}

std::string slices_of(const PageLayout& layout) {
    std::ostringstream out;
    for (int64_t n = 1; n <= layout.across(); ++n) {
        const Slice& s = layout.page(n).slice;
        out << s.fixed << ":" << static_cast<long>(s.from) << "-" << static_cast<long>(s.to) << " ";
    }
    return out.str();
}

TEST(PagesAcross, TheWidthIsCutBetweenColumnsWithTheKeyColumnsRepeated) {
    ensure_app();
    struct Case {
        const char* what;
        std::string definition;
        const char* slices;  // per page across: repeated width, then the grid's [from, to)
    };
    const Case cases[] = {
        {"a grid that fits prints whole", wide_report(4, 590), "0:0-3408 "},
        {"the key column repeats before each slice of whole columns", wide_report(12, 590),
         "410:410-2810 410:2810-5210 410:5210-7610 "},
        {"a column wider than the page is cut at the page's edge", wide_report(1, 5000),
         "410:410-3408 410:3408-5420 "},
        {"key columns over half the page do not repeat", wide_report(3, 590, 2000),
         "0:0-3210 0:3210-3810 "},
        {"without a key column nothing repeats", wide_report(12, 590, 400, false),
         "0:0-2810 0:2810-5810 0:5810-7610 "},
        // A caption over c4 and c5 keeps the two on one page.
        {"a caption over two columns keeps them together",
         wide_report(12, 590, 400, true,
                     "text(band=header text=\"合并\" x=\"2220\" y=\"0\" width=\"1190\" "
                     "height=\"6\")\r\n"),
         "410:410-2210 410:2210-4610 410:4610-7010 410:7010-7610 "},
        // Lines and shapes do not hold columns together.
        {"a line across the grid is cut with it",
         wide_report(12, 590, 400, true,
                     "line(band=header x1=\"0\" y1=\"75\" x2=\"7610\" y2=\"75\")\r\n"),
         "410:410-2810 410:2810-5210 410:5210-7610 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataStore ds;
        ASSERT_EQ(ds.Create(c.definition), 1);
        fill_wide(ds, 3);
        PageLayout layout(ds);
        EXPECT_EQ(slices_of(layout), c.slices);
        EXPECT_EQ(layout.page_count(), layout.across()) << "three rows fit one page down";
    }
}

TEST(PagesAcross, PagesCountAcrossThenDown) {
    ensure_app();
    DataStore ds;
    ASSERT_EQ(ds.Create(wide_report(12, 590)), 1);
    fill_wide(ds, 60);  // 53 rows on a page down
    PageLayout layout(ds);
    ASSERT_EQ(layout.across(), 3);
    ASSERT_EQ(layout.page_count(), 6);
    LayoutPages pages(layout);
    struct Case {
        int64_t page;
        int64_t first_row, last_row;
        double from;
    };
    const Case cases[] = {{1, 1, 53, 410},  {2, 1, 53, 2810},  {3, 1, 53, 5210},
                          {4, 54, 60, 410}, {5, 54, 60, 2810}, {6, 54, 60, 5210}};
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page));
        EXPECT_EQ(pages.rows_of_page(c.page).first, c.first_row);
        EXPECT_EQ(pages.rows_of_page(c.page).last, c.last_row);
        EXPECT_EQ(static_cast<long>(layout.page(c.page).slice.from), static_cast<long>(c.from));
    }
    // A row is on the first page of its pages across.
    EXPECT_EQ(pages.page_of_row(1), 1);
    EXPECT_EQ(pages.page_of_row(53), 1);
    EXPECT_EQ(pages.page_of_row(54), 4);
    Preview preview(ds);
    preview.show_row(60);
    EXPECT_EQ(preview.current_page(), 4);
    EXPECT_EQ(rt::String(ds.GetItemString(1, "pagestr")), "第 4 页 共 6 页");
}

TEST(PagesAcross, APageDrawsTheRepeatedColumnsAndItsSliceInPlace) {
    ensure_app();
    DataStore ds;
    ASSERT_EQ(ds.Create(wide_report(12, 590)), 1);
    fill_wide(ds, 2);
    PageLayout layout(ds);
    ASSERT_EQ(layout.across(), 3);
    PagePainter painter(layout);
    // What each page paints, by object name: its rectangle at row 1 (header texts at row 1).
    auto painted = [&](int64_t page) {
        PaintLog log;
        painter.set_log(&log);
        QImage image(800, 1130, QImage::Format_RGB32);
        QPainter p(&image);
        painter.paint(p, page, 96, 96);
        painter.set_log(nullptr);
        std::map<std::string, QRectF> out;
        for (const PaintedObject& o : log) {
            if (o.row <= 1) out.emplace(o.name, o.rect);
        }
        return out;
    };
    const auto first = painted(1), second = painted(2), third = painted(3);
    for (const auto* page : {&first, &second, &third}) {
        EXPECT_TRUE(page->count("code") && page->count("code_t") && page->count("pagestr"));
    }
    EXPECT_EQ(second.at("code"), first.at("code")) << "the key column stands where it stood";
    // Columns 5 to 8 on the second page, where 1 to 4 stand on the first.
    for (int i = 1; i <= 12; ++i) {
        const std::string c = "c" + std::to_string(i);
        EXPECT_EQ(second.count(c), i >= 5 && i <= 8 ? 1u : 0u) << c;
    }
    EXPECT_EQ(second.at("c5"), first.at("c1"));
    EXPECT_EQ(second.at("c8_t"), first.at("c4_t"));
    EXPECT_EQ(third.at("c9"), first.at("c1"));
}

// A window whose dw_1 records its printpage events and prints only `only` (0: every page).
class AcrossWindow : public rt::Window {
  public:
    explicit AcrossWindow(rt::Runtime& r) : rt::Window(r, "w_print_across") {
        on("dw_1", "printpage", [this](const rt::Args& a) -> long {
            const int64_t page = a[0].as_long();
            events += std::to_string(page) + " ";
            return only != 0 && page != only ? 1 : 0;
        });
    }
    dw::DataWindow dw_1{*this, "dw_1"};
    int64_t only = 0;
    std::string events;
};

// The words of a text, counted.
std::map<std::string, int> words(const std::string& text) {
    std::map<std::string, int> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) ++out[w];
    return out;
}

TEST(PagesAcross, EachPrintedPageHoldsItsColumnsAndItsPageText) {
    ensure_app();
    TempDir dir;
    rt::Runtime runtime(std::make_unique<rt::HeadlessServices>());
    auto* win = static_cast<AcrossWindow*>(runtime.Open(std::make_unique<AcrossWindow>(runtime)));
    ASSERT_NE(win, nullptr);
    DataWindow& dw = win->dw_1;
    ASSERT_EQ(dw.Create(wide_report(12, 590)), 1);
    fill_wide(dw, 60);
    const std::filesystem::path out = dir.path() / "wide.pdf";
    ASSERT_EQ(dw.Modify("DataWindow.Print.Filename='" + out.string() + "'"), "");
    PdfPrinter printer(dir.path() / "spool");
    ASSERT_EQ(printer.print(dw), 1);
    EXPECT_EQ(win->events, "1 2 3 4 5 6 ");
    const std::vector<std::string> pages = pdf_pages(out);
    ASSERT_EQ(pages.size(), 6u);
    for (size_t k = 0; k < pages.size(); ++k) {
        SCOPED_TRACE("page " + std::to_string(k + 1));
        // pdftotext gives the page text back without the narrow blanks around the digits.
        std::string text = pages[k];
        std::erase(text, ' ');
        EXPECT_NE(text.find("第" + std::to_string(k + 1) + "页共6页"), std::string::npos);
        const auto w = words(pages[k]);
        EXPECT_EQ(w.count("编号"), 1u);
        const bool down = k >= 3;
        EXPECT_EQ(w.count("行1"), down ? 0u : 1u);
        EXPECT_EQ(w.count("行53"), down ? 0u : 1u);
        EXPECT_EQ(w.count("行54"), down ? 1u : 0u);
    }
    // Every caption exactly once in each row of pages across.
    for (size_t row = 0; row < 2; ++row) {
        std::map<std::string, int> seen;
        for (size_t k = row * 3; k < row * 3 + 3; ++k) {
            for (const auto& [word, n] : words(pages[k])) seen[word] += n;
        }
        for (int i = 1; i <= 12; ++i) {
            EXPECT_EQ(seen["列" + std::to_string(i)], 1) << "列" << i << " in row " << row + 1;
        }
    }

    // Page ranges and the current page count the pages across.
    struct Case {
        const char* range;
        int64_t only;
        const char* events;
        size_t printed;
    };
    const Case cases[] = {{"2-4", 0, "2 3 4 ", 3}, {"", 5, "1 2 3 4 5 6 ", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("range '") + c.range + "' only " + std::to_string(c.only));
        ASSERT_EQ(dw.Modify(std::string("DataWindow.Print.Page.Range='") + c.range + "'"), "");
        win->only = c.only;
        win->events.clear();
        ASSERT_EQ(printer.print(dw), 1);
        EXPECT_EQ(win->events, c.events);
        EXPECT_EQ(pdf_pages(out).size(), c.printed);
    }
    std::string fifth = pdf_pages(out).front();
    std::erase(fifth, ' ');
    EXPECT_NE(fifth.find("第5页共6页"), std::string::npos) << fifth;
}

}  // namespace
}  // namespace dw::render::test
