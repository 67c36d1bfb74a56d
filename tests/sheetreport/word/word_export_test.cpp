// The production sheet report as a Word document built from tables (savedocfile1): the saved
// document read back table by table and cell by cell, the pages left out when their nested
// report is empty, one and seven schemes, Word missing and a run that fails half way.

#include <gtest/gtest.h>

#include <variant>

#include "platform/office/docx.h"
#include "platform/office/package.h"
#include "platform/office/word.h"
#include "tests/sheetreport/report_fixture.h"

namespace app::report_testing {
namespace {

namespace word = office::word;
using Cells = std::vector<std::vector<std::string>>;

// Records the progress window coming and going.
class WindowLog : public rt::WindowObserver {
  public:
    void window_created(rt::Window& w) override { events.push_back("open " + w.class_name()); }
    void window_closed(rt::Window& w) override { events.push_back("close " + w.class_name()); }
    std::vector<std::string> events;
};

// The helpers turn a saved .doc into plain values that compare with ==. The tests index tables by
// position, so a table added to the report or dropped from it moves the numbers they use.
class WordExport : public ReportFixture {
  protected:
    WordExport() {
        ctx->runtime.set_observer(&log);
        exec(
            "INSERT INTO vuto_m_table (prj_num, plant_name, prj_hname, build_date) VALUES (1, ?, "
            "'甲', '2003-05-17')",
            {{"", kPlant}});
    }
    // log is destroyed before the base class and its ctx, so the runtime must let go of it here or
    // it would hold a dangling pointer while the base is torn down.
    ~WordExport() override { ctx->runtime.set_observer(nullptr); }

    // Opens the report over `d` and exports it; answers the saved document.
    word::DocumentModel export_report(const ReportData& d) {
        w_me_prj_thereport& w = open_report(d);
        const std::string path = file("报表.doc");
        // Opening the report may leave entries of its own; clearing after it and before the export
        // means the lists hold what the export did. The message boxes are not cleared here.
        services->pointers.clear();
        log.events.clear();
        w.savedocfile1(w.dw_3, path);
        // No saved file gives an empty model, on which the counts and lists the tests compare
        // fail. A file left at the same path by an earlier run would pass this check, so a test
        // that exports repeatedly has to delete it in between.
        if (!fs::exists(path)) return {};
        return word::load_docx(office::Package::open(path));
    }

    // The pointers lead into m.body, so the model must outlive the result. Other blocks are
    // skipped: index n is the n-th table of the document, counted from 0.
    static std::vector<const word::Table*> tables(const word::DocumentModel& m) {
        std::vector<const word::Table*> out;
        for (const word::Block& b : m.body)
            if (const auto* t = std::get_if<word::Table>(&b)) out.push_back(t);
        return out;
    }
    static Cells cells(const word::Table& t) {
        Cells out;
        for (const word::Row& r : t.rows) {
            out.emplace_back();
            for (const word::Cell& c : r.cells) out.back().push_back(c.text());
        }
        return out;
    }
    // The texts of the paragraphs that start a page, and of the first paragraph.
    static std::vector<std::string> page_titles(const word::DocumentModel& m) {
        std::vector<std::string> out;
        // first is cleared after the first block whatever its kind: a document that began with a
        // table would yield no title for its first page, and the title count would come out short.
        bool first = true;
        for (const word::Block& b : m.body) {
            const auto* p = std::get_if<word::Paragraph>(&b);
            if (p != nullptr && (first || p->page_break_before)) out.push_back(p->text());
            first = false;
        }
        return out;
    }
    // The first cells of the tables: what each table is.
    static std::vector<std::string> table_heads(const word::DocumentModel& m) {
        std::vector<std::string> out;
        for (const word::Table* t : tables(m)) out.push_back(t->rows[0].cells[0].text());
        return out;
    }

    // What every table keeps whatever was left out: the date rows' captions right-aligned and
    // their values left; in a scheme table the row of the scheme numbers without a bottom
    // border and every other row with one; the rows of the third page with all borders.
    static void expect_formatted(const word::DocumentModel& m) {
        for (const word::Table* t : tables(m)) {
            const std::string head = t->rows[0].cells[0].text();
            SCOPED_TRACE(head);
            // A date row alternates caption and value, so even cells are right-aligned and odd
            // ones left: of the four cells on the first page, 0 and 2 are captions, 1 and 3
            // values. Borders are not checked here, hence the continue.
            if (head == "修改日期：") {
                const auto& row = t->rows[0].cells;
                for (size_t c = 0; c < row.size(); ++c) {
                    EXPECT_EQ(row[c].paragraphs[0].alignment,
                              c % 2 == 0 ? word::Alignment::Right : word::Alignment::Left)
                        << c;
                }
                continue;
            }
            // The first cell tells the kinds of table apart. One that starts with a nutrient name,
            // such as 赖氨酸, has no heading rows, so its row 0 already needs a bottom border.
            const bool scheme_table = head == "原料名称" || head == "项目名称";
            for (size_t r = 0; r < t->rows.size(); ++r) {
                for (const word::Cell& c : t->rows[r].cells) {
                    EXPECT_EQ(c.borders.bottom, scheme_table && r == 0 ? 0 : 1) << r;
                }
            }
        }
    }

    WindowLog log;
};

TEST_F(WordExport, FourPagesTableByTable) {
    const word::DocumentModel m = export_report(two_schemes());
    EXPECT_EQ(page_titles(m), std::vector<std::string>(4, "示范一厂 生产配方单"));
    // By index: 0 and 1 are the first page's date row and bulk ingredients; 2, 3 and 4 the second
    // page's date row, minor ingredients and costs; 5 and 6 the third page's date row and
    // nutrients; 7 and 8 the same for the fourth.
    const std::vector<const word::Table*> t = tables(m);
    ASSERT_EQ(t.size(), 9u);
    const Cells date = {{"修改日期：", "2003.05.17", "单位：", "kg"}};
    for (size_t n : {0u, 2u, 5u}) EXPECT_EQ(cells(*t[n]), date) << n + 1;
    EXPECT_EQ(cells(*t[7]), (Cells{{"修改日期：", "2003.05.17"}}));

    // The bulk ingredients: the scheme numbers keep their blanks; zero and what rounds to zero
    // show "-"; "0.##" keeps the point of a whole number; the totals by position.
    EXPECT_EQ(cells(*t[1]), (Cells{{"原料名称", "单价", "  5 ", " 42 "},
                                   {"(大宗料)", "(元/kg)", "肉鸡前期", "肉鸡后期"},
                                   {"玉米", "2.65", "300.", "275."},
                                   {"豆粕", "3.60", "125.", "150.5"},
                                   {"麸皮", "-", "-", "12.25"},
                                   {"小宗料", "", "25.", "17.5"},
                                   {"大宗料", "", "425.", "437.75"},
                                   {"盘重和", "", "450.", "455.25"}}));
    // The figures agree across the tables: 20 + 5 = 25 is also the 小宗料 row of the first page, and
    // with the 300 + 125 = 425 of the bulk ingredients it makes the 450 of 盘重和.
    EXPECT_EQ(cells(*t[3]), (Cells{{"原料名称", "单价", "  5 ", " 42 "},
                                   {"(小宗料)", "(元/kg)", "肉鸡前期", "肉鸡后期"},
                                   {"预混料", "12.00", "20.", "17.5"},
                                   {"食盐", "0.90", "5.", "-"},
                                   {"小宗料", "", "25.", "17.5"}}));
    // The cost lines follow from one another: 2801.11 + 50 + 30 = 2881.11 and 3500 - 2881.11 =
    // 618.89. The second scheme has no sale price, so its profit is 0 - 2858.38 and keeps its
    // minus sign.
    EXPECT_EQ(cells(*t[4]), (Cells{{"项目名称", "单位", "  5 ", " 42 "},
                                   {"", "", "肉鸡前期", "肉鸡后期"},
                                   {"盘重和", "kg", "450.", "455.25"},
                                   {"盘价", "元/盘", "1260.5", "1301.25"},
                                   {"吨价", "元/吨", "2801.11", "2858.38"},
                                   {"生产费用", "元/吨", "50.", "-"},
                                   {"其它费用", "元/吨", "30.", "-"},
                                   {"总成本", "元/吨", "2881.11", "2858.38"},
                                   {"销价", "元/吨", "3500.", "-"},
                                   {"利润", "元/吨", "618.89", "-2858.38"}}));
    EXPECT_EQ(cells(*t[6]), (Cells{{"赖氨酸", "%", "1.15", "0.98"}}));
    EXPECT_EQ(cells(*t[8]), (Cells{{"项目名称", "单位", "  5 ", " 42 "},
                                   {"", "", "肉鸡前期", "肉鸡后期"},
                                   {"代谢能", "MJ/kg", "12.35", "12.5"},
                                   {"粗蛋白", "%", "21.5", "19."}}));
    expect_formatted(m);

    // The title centred in 楷体 bold 15; the headings in 12 points, the rows in 宋体 10.
    const auto& title = std::get<word::Paragraph>(m.body[0]);
    EXPECT_EQ(title.alignment, word::Alignment::Center);
    ASSERT_FALSE(title.runs.empty());
    EXPECT_EQ(title.runs[0].format.east_asia, "楷体");
    EXPECT_EQ(title.runs[0].format.ascii, "Arial");
    EXPECT_TRUE(title.runs[0].format.bold);
    EXPECT_EQ(title.runs[0].format.size, 15);
    // row counts the heading rows too: in a scheme table rows 0 and 1 are headings and row 2 is
    // the first with figures. A cell without a run makes at(0) throw, which fails the test.
    auto format_of = [](const word::Table& table, int row) {
        return table.rows[static_cast<size_t>(row)].cells[0].paragraphs[0].runs.at(0).format;
    };
    EXPECT_EQ(format_of(*t[1], 0).size, 12);
    EXPECT_EQ(format_of(*t[1], 2).size, 10);
    EXPECT_EQ(format_of(*t[1], 2).east_asia, "宋体");
    EXPECT_FALSE(format_of(*t[1], 2).bold);
    EXPECT_EQ(format_of(*t[6], 0).size, 10);
    EXPECT_EQ(t[1]->rows[2].cells[0].paragraphs[0].alignment, word::Alignment::Center);
}

TEST_F(WordExport, TheRunShowsWordWithTheSavedDocumentAndLeavesNothingElse) {
    export_report(two_schemes());
    ASSERT_EQ(ctx->office.word_started.size(), 1u);
    const auto& app = ctx->office.word_started.back();
    EXPECT_TRUE(app->Visible);
    EXPECT_EQ(app->ActiveDocument().saved_as(), file("报表.doc"));
    EXPECT_TRUE(services->boxes.empty());
    EXPECT_EQ(services->pointers,
              (std::vector<rt::Pointer>{rt::Pointer::HourGlass, rt::Pointer::Arrow}));
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"open w_fill_doc_info", "close w_fill_doc_info"}));
    // st_fin counts the rows of every page but the third, after its page's st_title and st_sum.
    std::vector<std::string> want;
    // The counts are 3 bulk ingredients, 2 minor ones, 8 cost lines and 2 nutrients of the second
    // type. With two leading texts for each group that makes 5 + 4 + 10 + 4 = 23 texts in this
    // order.
    for (int rows : {3, 2, 8, 2}) {
        want.insert(want.end(), {"st_title", "st_sum"});
        want.insert(want.end(), static_cast<size_t>(rows), "st_fin");
    }
    EXPECT_EQ(progress_texts_set(), want);
    // The tables went through the office layer's clipboard; the user's is untouched.
    EXPECT_TRUE(services->clipboard_sets.empty());
    // What remains is the text of the last table: its two figure rows, with a tab between cells
    // and a newline after each row, but not its heading rows.
    EXPECT_EQ(ctx->office.clipboard.text(), "代谢能\tMJ/kg\t12.35\t12.5\n粗蛋白\t%\t21.5\t19.\n");
}

TEST_F(WordExport, ALeftOutPageShiftsNoFormatting) {
    struct Case {
        const char* what;
        void (*change)(ReportData&);
        size_t pages;
        std::vector<std::string> heads;  // the first cell of every table
    };
    const std::string date = "修改日期：", material = "原料名称", item = "项目名称";
    // Without minor ingredients the second page goes with its date row, and the cost table moves
    // up behind the bulk table: three pages. Without bulk ingredients the first page stays with
    // its date row alone, so there are still four. With neither, and no nutrients, that date row
    // and the cost table share a single page.
    const Case cases[] = {
        {"no bulk ingredients",
         [](ReportData& d) { d.bulk.clear(); },
         4,
         {date, date, material, item, date, "赖氨酸", date, item}},
        {"no minor ingredients",
         [](ReportData& d) { d.minor.clear(); },
         3,
         {date, material, item, date, "赖氨酸", date, item}},
        {"no cost lines",
         [](ReportData& d) { d.costs.clear(); },
         4,
         {date, material, date, material, date, "赖氨酸", date, item}},
        {"no nutrients of the first type",
         [](ReportData& d) { d.nutrients_1.clear(); },
         3,
         {date, material, date, material, item, date, item}},
        {"no nutrients of the second type",
         [](ReportData& d) { d.nutrients_2.clear(); },
         3,
         {date, material, date, material, item, date, "赖氨酸"}},
        {"no nutrients",
         [](ReportData& d) { d.nutrients_1.clear(), d.nutrients_2.clear(); },
         2,
         {date, material, date, material, item}},
        {"no raw materials and no nutrients",
         [](ReportData& d) {
             d.bulk.clear(), d.minor.clear(), d.nutrients_1.clear(), d.nutrients_2.clear();
         },
         1,
         {date, item}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportData d = two_schemes();
        c.change(d);
        const word::DocumentModel m = export_report(d);
        EXPECT_TRUE(services->boxes.empty()) << services->boxes.at(0).text;
        EXPECT_EQ(page_titles(m).size(), c.pages);
        EXPECT_EQ(table_heads(m), c.heads);
        expect_formatted(m);
        // The next case opens its own windows, so these two are closed here. The file goes too, or
        // export_report would read it again if the next run saved nothing.
        ctx->runtime.Close(*w_me_prj_thereport::instance());
        ctx->runtime.Close(*w_me_manage::instance());
        fs::remove(file("报表.doc"));
    }
}

TEST_F(WordExport, OneAndSevenSchemes) {
    for (int schemes : {1, 7}) {
        SCOPED_TRACE(schemes);
        ReportData d = two_schemes();
        d.schemes.clear();
        for (int s = 1; s <= schemes; ++s) d.schemes.push_back({s * 3, "方案" + std::to_string(s)});
        // Every line needs as many values as there are schemes; a shorter list would leave empty
        // cells, which AMissingValueLeavesItsCellEmpty covers.
        for (auto* lines : {&d.bulk, &d.minor, &d.costs, &d.nutrients_1, &d.nutrients_2})
            for (Line& l : *lines) l.values.assign(static_cast<size_t>(schemes), 1.5);
        const word::DocumentModel m = export_report(d);
        const std::vector<const word::Table*> t = tables(m);
        ASSERT_EQ(t.size(), 9u);
        std::vector<std::string> numbers = {"原料名称", "单价"}, names = {"(大宗料)", "(元/kg)"};
        std::vector<std::string> corn = {"玉米", "2.65"};
        for (int s = 1; s <= schemes; ++s) {
            const std::string n = std::to_string(s * 3);
            // Right-aligned in three places with a blank behind: 3 becomes "  3 " and 12 becomes "
            // 12 ". The subtraction is unsigned, so n may have at most three digits; the largest
            // here is 21.
            numbers.push_back(std::string(3 - n.size(), ' ') + n + " ");
            names.push_back("方案" + std::to_string(s));
            corn.push_back("1.5");
        }
        const Cells table = cells(*t[1]);
        ASSERT_GE(table.size(), 3u);
        EXPECT_EQ(table[0], numbers);
        EXPECT_EQ(table[1], names);
        EXPECT_EQ(table[2], corn);
        // These are the tables other than the date rows. Two leading columns, the name and the
        // price or unit, stand before the schemes: 3 cells in a row for one scheme, 9 for seven.
        for (size_t n : {1u, 3u, 4u, 6u, 8u})
            for (const auto& row : cells(*t[n])) EXPECT_EQ(row.size(), schemes + 2u) << n;
        ctx->runtime.Close(*w_me_prj_thereport::instance());
        ctx->runtime.Close(*w_me_manage::instance());
        fs::remove(file("报表.doc"));
    }
}

// A second 报表 may fill the work tables again while this report is open: the document still
// names the schemes the report shows, over their own figures.
TEST_F(WordExport, TheSchemeNamesComeFromTheReportNotTheWorkTable) {
    const ReportData d = two_schemes();
    w_me_prj_thereport& w = open_report(d);
    const Cells before = [&] {
        const std::string path = file("之前.doc");
        w.savedocfile1(w.dw_3, path);
        // The loaded model is a temporary that lives to the end of this statement, which is long
        // enough because cells copies the texts out.
        return cells(*tables(word::load_docx(office::Package::open(path))).at(1));
    }();
    exec("UPDATE me_tmp_table SET prj_name = '  9 ' || char(13, 10) || '别的方案'");
    const std::string path = file("之后.doc");
    w.savedocfile1(w.dw_3, path);
    const Cells after = cells(*tables(word::load_docx(office::Package::open(path))).at(1));
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    for (const std::string& name : after[1]) EXPECT_NE(name, "别的方案");
}

TEST_F(WordExport, AMissingValueLeavesItsCellEmpty) {
    ReportData d = two_schemes();
    d.bulk.push_back({"鱼粉", 9.5, {8.0}});  // in the first scheme only
    const word::DocumentModel m = export_report(d);
    const Cells bulk = cells(*tables(m).at(1));
    // Rows 0 and 1 are headings and 2 to 4 the three ingredients of two_schemes, so the added one
    // is row 5. A missing value gives an empty cell, unlike a zero, which shows "-". Row 6, the
    // first of the totals, must keep its four cells.
    EXPECT_EQ(bulk.at(5), (std::vector<std::string>{"鱼粉", "9.50", "8.", ""}));
    EXPECT_EQ(bulk.at(6).size(), 4u);
}

TEST_F(WordExport, WithoutWordOnlyTheMessage) {
    ctx->office.word_available = false;
    w_me_prj_thereport& w = open_report(two_schemes());
    // A file already at the target shows whether the run touches it.
    write_file(file("报表.doc"), "earlier");
    log.events.clear();
    w.savedocfile1(w.dw_3, file("报表.doc"));
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].title, "警告");
    EXPECT_EQ(services->boxes[0].text, "您的计算机上没有安装word，不能生成doc文件！");
    EXPECT_EQ(contents(file("报表.doc")), "earlier");
    EXPECT_EQ(services->pointer, rt::Pointer::Arrow);
    EXPECT_TRUE(log.events.empty());
    EXPECT_TRUE(ctx->office.word_started.empty());
}

TEST_F(WordExport, ARunThatFailsHalfWayLeavesNoFileNoWordAndNoProgressWindow) {
    w_me_prj_thereport& w = open_report(two_schemes());
    // The save cannot be written: its folder does not exist.
    const std::string path = file("无此目录/报表.doc");
    log.events.clear();
    w.savedocfile1(w.dw_3, path);
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].text, "文件存储错误 ！\n文件“" + path + "”不能保存：文件夹不存在");
    EXPECT_FALSE(fs::exists(path));
    // A run that succeeds leaves one entry here; after a failed one Word has to be gone, although
    // the progress window shows that the work had begun.
    EXPECT_TRUE(ctx->office.word_started.empty());
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"open w_fill_doc_info", "close w_fill_doc_info"}));
    EXPECT_EQ(services->pointer, rt::Pointer::Arrow);
}

}  // namespace
}  // namespace app::report_testing
