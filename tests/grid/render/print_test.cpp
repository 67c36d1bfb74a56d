// Print jobs to PDF: what the pages hold, which pages print (range, even/odd, copies, the
// printpage event), jobs of several grids, and output that cannot be written.

#include <fstream>

#include "platform/grid/syntax/dataobjects.h"
#include "platform/grid/engine/datawindow.h"
#include "platform/grid/render/paint.h"
#include "platform/grid/render/print_job.h"
#include "platform/runtime/headless_services.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/window.h"
#include "tests/grid/render/render_fixture.h"

namespace dw::render::test {
namespace {

using test_support::read_file;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The page text as pdftotext gives it back: without the narrow blanks between the Chinese and
// the digits.
std::string page_text_in_pdf(int64_t page, int64_t count) {
    return "第" + std::to_string(page) + "页共" + std::to_string(count) + "页";
}

TEST(PageRange, ReadsListsOfPagesAndRanges) {
    struct Case {
        const char* text;
        std::optional<PageRanges> ranges;
    };
    const Case cases[] = {
        {"", PageRanges{}},
        {"  ", PageRanges{}},
        {"1-3,5", PageRanges{{1, 3}, {5, 5}}},
        {" 2 , 4 - 6 ", PageRanges{{2, 2}, {4, 6}}},
        {"3-1", std::nullopt},
        {"0", std::nullopt},
        {"1-", std::nullopt},
        {"1,,2", std::nullopt},
        {"a", std::nullopt},
        {"1;2", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_page_range(c.text), c.ranges) << c.text;
}

class PrintTest : public ::testing::Test {
  protected:
    void SetUp() override { ensure_app(); }
    TempDir dir;
};

TEST_F(PrintTest, AMultiPageReportPrintsItsTextsPageByPage) {
    DataStore ds;
    ASSERT_EQ(ds.Create(stock_report()), 1);
    fill(ds, 120);
    std::filesystem::path out = dir.path() / "stock.pdf";
    ds.Modify("DataWindow.Print.Filename='" + out.string() + "'");
    PdfPrinter printer(dir.path() / "spool");
    ASSERT_EQ(printer.print(ds), 1);

    std::vector<std::string> pages = pdf_pages(out);
    ASSERT_EQ(pages.size(), 3u);
    for (const std::string& p : pages) {
        EXPECT_TRUE(contains(p, "原料库存报表")) << p;
        EXPECT_TRUE(contains(p, "楷体标题")) << p;
    }
    EXPECT_TRUE(contains(pages[0], "料1 1.00 2.00")) << pages[0];
    EXPECT_TRUE(contains(pages[0], "料53 53.00 106.00")) << pages[0];
    EXPECT_FALSE(contains(pages[0], "料54 ")) << pages[0];
    EXPECT_TRUE(contains(pages[0], page_text_in_pdf(1, 3))) << pages[0];
    EXPECT_TRUE(contains(pages[1], "料54 54.00 108.00")) << pages[1];
    EXPECT_TRUE(contains(pages[1], page_text_in_pdf(2, 3))) << pages[1];
    EXPECT_FALSE(contains(pages[1], "合计")) << pages[1];
    // The summary after the last row: the sum of 2 i for i = 1 .. 120.
    EXPECT_TRUE(contains(pages[2], "料120 120.00 240.00")) << pages[2];
    EXPECT_TRUE(contains(pages[2], "合计 14,520.00")) << pages[2];
    EXPECT_TRUE(contains(pages[2], page_text_in_pdf(3, 3))) << pages[2];
    // Only the finished file is left behind.
    EXPECT_EQ(dir.files(), std::vector<std::string>{"stock.pdf"});
    ASSERT_EQ(printer.delivered().size(), 1u);
    EXPECT_EQ(printer.delivered()[0].name, "mivo50");
}

TEST_F(PrintTest, ChineseFacesAreEmbeddedInTheDesignsFonts) {
    DataStore ds;
    ASSERT_EQ(ds.Create(stock_report()), 1);
    fill(ds, 3);
    std::filesystem::path out = dir.path() / "fonts.pdf";
    ds.Modify("DataWindow.Print.Filename='" + out.string() + "'");
    PdfPrinter printer(dir.path());
    ASSERT_EQ(printer.print(ds), 1);
    std::string fonts = run("pdffonts '" + out.string() + "' 2>/dev/null");
    EXPECT_TRUE(contains(fonts, "NotoSerifCJK")) << fonts;    // 宋体
    EXPECT_TRUE(contains(fonts, "UKai")) << fonts;            // 楷体
    EXPECT_TRUE(contains(fonts, "LiberationSans")) << fonts;  // Arial
}

// A report sheet's dw_1 whose printpage script skips every page but `only` (0: none skipped)
// and records its arguments, with the page text it reads.
class PrintWindow : public rt::Window {
  public:
    explicit PrintWindow(rt::Runtime& r) : rt::Window(r, "w_print_test") {
        on("dw_1", "printpage", [this](const rt::Args& a) -> long {
            int64_t page = a[0].as_long();
            events += std::to_string(page) + "/" + std::to_string(a[1].as_long()) + " ";
            page_texts += rt::String(dw_1.GetItemString(1, "pagestr")) + "|";
            return only != 0 && page != only ? 1 : 0;
        });
    }
    dw::DataWindow dw_1{*this, "dw_1"};
    int64_t only = 0;
    std::string events;
    std::string page_texts;
};

class PrintPageTest : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        runtime = std::make_unique<rt::Runtime>(std::make_unique<rt::HeadlessServices>());
        win = static_cast<PrintWindow*>(runtime->Open(std::make_unique<PrintWindow>(*runtime)));
        ASSERT_NE(win, nullptr);
        ASSERT_EQ(win->dw_1.Create(stock_report()), 1);
        fill(win->dw_1, 120);  // 3 pages
    }
    std::unique_ptr<rt::Runtime> runtime;
    PrintWindow* win = nullptr;
};

std::string printed(const std::vector<PrintedPage>& pages) {
    std::string out;
    for (const PrintedPage& p : pages)
        out += std::to_string(p.page) + "/" + std::to_string(p.copy) + " ";
    return out;
}

TEST_F(PrintPageTest, RangesEvenOddCopiesAndThePrintpageEventChooseThePages) {
    struct Case {
        const char* range;
        int include;
        int copies;
        const char* collate;
        int64_t only;        // printpage answers 1 for every other page
        const char* events;  // printpage(pagenumber, copy) as raised
        const char* pages;   // what went into the PDF
    };
    const Case cases[] = {
        {"", 0, 1, "yes", 0, "1/1 2/1 3/1 ", "1/1 2/1 3/1 "},
        {"1-2", 0, 1, "yes", 0, "1/1 2/1 ", "1/1 2/1 "},
        {"1,3", 0, 1, "yes", 0, "1/1 3/1 ", "1/1 3/1 "},
        {"", 1, 1, "yes", 0, "2/1 ", "2/1 "},
        {"", 2, 1, "yes", 0, "1/1 3/1 ", "1/1 3/1 "},
        {"2-3", 2, 1, "yes", 0, "3/1 ", "3/1 "},
        {"", 0, 2, "yes", 0, "1/1 2/1 3/1 1/2 2/2 3/2 ", "1/1 2/1 3/1 1/2 2/2 3/2 "},
        {"1-2", 0, 2, "no", 0, "1/1 1/2 2/1 2/2 ", "1/1 1/2 2/1 2/2 "},
        // The current page only: the event skips the others, copy by copy.
        {"", 0, 3, "yes", 2, "1/1 2/1 3/1 1/2 2/2 3/2 1/3 2/3 3/3 ", "2/1 2/2 2/3 "},
        // A current page that the range leaves out, or that does not exist: nothing prints.
        {"1,3", 0, 1, "yes", 2, "1/1 3/1 ", ""},
        {"", 0, 1, "yes", 7, "1/1 2/1 3/1 ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("range '") + c.range + "' include " + std::to_string(c.include) +
                     " copies " + std::to_string(c.copies) + " only " + std::to_string(c.only));
        std::filesystem::path out = dir.path() / "page.pdf";
        std::filesystem::remove(out);
        DataWindow& dw = win->dw_1;
        ASSERT_EQ(dw.Modify(std::string("DataWindow.Print.Page.Range='") + c.range + "'"), "");
        ASSERT_EQ(dw.Modify("DataWindow.Print.Page.RangeInclude=" + std::to_string(c.include)), "");
        ASSERT_EQ(dw.Modify("DataWindow.Print.Copies=" + std::to_string(c.copies)), "");
        ASSERT_EQ(dw.Modify(std::string("DataWindow.Print.Collate=") + c.collate), "");
        ASSERT_EQ(dw.Modify("DataWindow.Print.Filename='" + out.string() + "'"), "");
        win->only = c.only;
        win->events.clear();

        PdfPrinter printer(dir.path() / "spool");
        ASSERT_EQ(printer.print(dw), 1);
        EXPECT_EQ(win->events, c.events);
        std::string pages =
            printer.delivered().empty() ? "" : printed(printer.delivered()[0].pages);
        EXPECT_EQ(pages, c.pages);
        // The file holds exactly those pages; a job that printed nothing writes no file.
        size_t count = std::string(c.pages).empty() ? 0 : pdf_pages(out).size();
        EXPECT_EQ(count, static_cast<size_t>(std::count(pages.begin(), pages.end(), ' ')));
        EXPECT_EQ(std::filesystem::exists(out), !std::string(c.pages).empty());
    }
}

TEST_F(PrintPageTest, ThePageTextDuringPrintingIsThePageBeingPrinted) {
    std::filesystem::path out = dir.path() / "p.pdf";
    win->dw_1.Modify("DataWindow.Print.Filename='" + out.string() + "'");
    PdfPrinter printer(dir.path());
    ASSERT_EQ(printer.print(win->dw_1), 1);
    EXPECT_EQ(win->page_texts, "第 1 页 共 3 页|第 2 页 共 3 页|第 3 页 共 3 页|");
    // Outside the job the grid is back to page 1 of 1.
    EXPECT_EQ(rt::String(win->dw_1.GetItemString(1, "pagestr")), "第 1 页 共 1 页");
}

TEST_F(PrintTest, OutputThatCannotBeWrittenLeavesNoFileAndTheOldFileStands) {
    DataStore ds;
    ASSERT_EQ(ds.Create(stock_report()), 1);
    fill(ds, 5);
    PdfPrinter printer(dir.path());

    // A folder that does not exist.
    std::filesystem::path missing = dir.path() / "no_such_folder" / "x.pdf";
    ds.Modify("DataWindow.Print.Filename='" + missing.string() + "'");
    EXPECT_EQ(printer.print(ds), -1);
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));

    // An unreadable page range prints nothing and leaves the old file.
    std::filesystem::path old = dir.path() / "old.pdf";
    { std::ofstream(old) << "old content"; }
    ds.Modify("DataWindow.Print.Filename='" + old.string() + "'");
    ds.Modify("DataWindow.Print.Page.Range='3-1'");
    EXPECT_EQ(printer.print(ds), -1);
    EXPECT_EQ(read_file(old), "old content");

    // A folder in the way of the file: the temporary file goes, nothing else changes.
    std::filesystem::path blocked = dir.path() / "blocked.pdf";
    std::filesystem::create_directory(blocked);
    ds.Modify("DataWindow.Print.Page.Range=''");
    ds.Modify("DataWindow.Print.Filename='" + blocked.string() + "'");
    EXPECT_EQ(printer.print(ds), -1);
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"blocked.pdf", "old.pdf"}));
    EXPECT_TRUE(printer.delivered().empty());
}

TEST_F(PrintTest, SeveralGridsPrintOneAfterAnotherIntoOneJob) {
    DataStore a, b;
    ASSERT_EQ(a.Create(stock_report()), 1);
    ASSERT_EQ(b.Create(stock_report(1)), 1);
    fill(a, 60);  // 2 pages
    fill(b, 2);   // 1 page, landscape
    b.SetItem(1, "mname", rt::Value("营养素甲"));

    EXPECT_EQ(dw::print_open("Mivo5000"), -1);  // no printer registered yet
    PdfPrinter printer(dir.path());
    PrinterRegistration registration(printer);
    long job = dw::print_open("Mivo5000");
    ASSERT_GE(job, 1);
    EXPECT_EQ(dw::print_into(job, a), 1);
    EXPECT_EQ(dw::print_into(job, b), 1);
    EXPECT_EQ(dw::print_into(job + 1, b), -1);
    EXPECT_EQ(dw::print_close(job), 1);
    EXPECT_EQ(dw::print_close(job), -1);

    std::vector<std::string> pages = pdf_pages(dir.path() / "Mivo5000.pdf");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(contains(pages[1], page_text_in_pdf(2, 2))) << pages[1];
    EXPECT_TRUE(contains(pages[2], "营养素甲")) << pages[2];
    EXPECT_TRUE(contains(pages[2], page_text_in_pdf(1, 1))) << pages[2];
    ASSERT_EQ(printer.delivered().size(), 1u);
    EXPECT_EQ(printer.delivered()[0].pages,
              (std::vector<PrintedPage>{{0, 1, 1}, {0, 2, 1}, {1, 1, 1}}));
    // Each grid keeps its own paper: A4 portrait, then A4 landscape.
    std::string info = run("pdfinfo -f 1 -l 3 '" + (dir.path() / "Mivo5000.pdf").string() + "'");
    EXPECT_TRUE(contains(info, "Title:           Mivo5000")) << info;
    EXPECT_TRUE(contains(info, "Page    2 size:  595 x 842 pts")) << info;
    EXPECT_TRUE(contains(info, "Page    3 size:  842 x 595 pts")) << info;

    // A job into which nothing printed delivers no file.
    long empty = dw::print_open("");
    EXPECT_EQ(dw::print_close(empty), 1);
    EXPECT_EQ(dir.files(), std::vector<std::string>{"Mivo5000.pdf"});
}

TEST_F(PrintTest, ACompositePrintsItsNestedReportsInPlace) {
    set_dataobject_path({FM_TEST_DATA});
    DataStore ds;
    ASSERT_EQ(ds.DataObject("rr_composite"), 1);
    Grid* a = ds.GetChild("dwa");
    Grid* b = ds.GetChild("dwb");
    ASSERT_TRUE(a && b);
    for (int i = 1; i <= 60; ++i) {
        long r = a->InsertRow(0);
        a->SetItem(r, "pname", rt::Value("甲" + std::to_string(i)));
        a->SetItem(r, "qty", rt::Value(int64_t{i}));
    }
    b->SetItem(b->InsertRow(0), "pname", rt::Value("乙料"));
    std::filesystem::path out = dir.path() / "composite.pdf";
    ds.Modify("DataWindow.Print.Filename='" + out.string() + "'");
    PdfPrinter printer(dir.path());
    ASSERT_EQ(printer.print(ds), 1);

    std::vector<std::string> pages = pdf_pages(out);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(contains(pages[0], "配方生产单 部件 甲1 1 甲2 2")) << pages[0];
    EXPECT_TRUE(contains(pages[0], "甲53 53")) << pages[0];
    // The first report goes on under its repeated header, the second follows it.
    EXPECT_TRUE(contains(pages[1], "配方生产单 部件 甲54 54")) << pages[1];
    EXPECT_TRUE(contains(pages[1], "甲60 60 部件 乙料")) << pages[1];
}

TEST_F(PrintTest, PrintWithoutAFileNameSpoolsUnderTheDocumentName) {
    DataStore ds;
    ASSERT_EQ(ds.Create(stock_report()), 1);
    fill(ds, 2);
    EXPECT_EQ(dw::print(ds), -1);  // no printer registered
    PdfPrinter printer(dir.path());
    PrinterRegistration registration(printer);
    EXPECT_EQ(dw::print(ds), 1);
    EXPECT_EQ(dw::print(ds), 1);
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"mivo50 (2).pdf", "mivo50.pdf"}));
}

TEST(TextLayer, RadicalsInTheToUnicodeMapsBecomeTheIdeographsTheyStandFor) {
    EXPECT_EQ(ideograph_of(0x2F00), u'一');
    EXPECT_EQ(ideograph_of(0x2F45), u'方');
    EXPECT_EQ(ideograph_of(0x2EDA), u'页');
    EXPECT_EQ(ideograph_of(u'页'), u'页');
    EXPECT_EQ(ideograph_of(0x0041), 0x0041);

    auto stream = [](const std::string& number, const std::string& cmap) {
        return "\n" + number + " 0 obj\n<< /Length " + std::to_string(cmap.size()) +
               " >>\nstream\n" + cmap + "\nendstream\nendobj\n";
    };
    const std::string before =
        "1 beginbfchar\n<0003> <2F63>\nendbfchar\n"
        "3 beginbfrange\n<0001> <0002> [<2F00> <4EA7>]\n<0004> <0004> <2EDA>\n"
        "<0005> <0006> <2F00>\nendbfrange\n";
    const std::string after =
        "1 beginbfchar\n<0003> <751F>\nendbfchar\n"
        "3 beginbfrange\n<0001> <0002> [<4E00> <4EA7>]\n<0004> <0004> <9875>\n"
        "<0005> <0006> <2F00>\nendbfrange\n";  // a run of several glyphs keeps its base
    const std::string fonts = "<< /ToUnicode 7 0 R >> << /ToUnicode 9 0 R >>";
    // Object 9's stream is no ToUnicode map of ours (an indirect length): left as it is.
    const std::string other = "\n9 0 obj\n<< /Length 10 0 R >>\nstream\n" + before + "\nendstream";
    QByteArray pdf = QByteArray::fromStdString(fonts + stream("7", before) + other);
    const qsizetype size = pdf.size();
    name_ideographs(pdf);
    EXPECT_EQ(pdf.size(), size);
    EXPECT_EQ(pdf.toStdString(), fonts + stream("7", after) + other);
}

TEST(Colour, RedIsInTheLowByteAndTheSpecialValuesMapToTheirColours) {
    struct Case {
        long value;
        std::optional<QColor> colour;
    };
    const Case cases[] = {
        {255, QColor(255, 0, 0)},
        {16711680, QColor(0, 0, 255)},
        {12632256, QColor(192, 192, 192)},
        {12639424, QColor(192, 220, 192)},
        {536870912, std::nullopt},
        {33554432, QColor(0, 0, 0)},
        {1073741824, QColor(255, 255, 255)},
    };
    for (const Case& c : cases) EXPECT_EQ(colour(c.value), c.colour) << c.value;
}

}  // namespace
}  // namespace dw::render::test
