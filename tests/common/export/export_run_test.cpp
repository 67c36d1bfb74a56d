// The export run: the frame of the three kinds of export, on its normal end, without rows,
// when the server is not installed, and when the export fails half way.

#include "common/export/export_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "export_fixture.h"
#include "platform/office/docx.h"
#include "platform/runtime/error.h"
#include "sample_exports.h"
#include "tests/support/progress_log.h"
#include "tests/support/refused_places.h"

namespace app::exporting::testing {
namespace {

using Export = std::function<int(sib::Context&, const StockRows&, const std::string&, Watch&)>;

// One kind of export as the tests drive it.
struct Kind {
    const char* name;
    ExportKind kind;
    Export run;
    const char* extension;
    const char* not_installed;  // the message box's text
    bool has_result;
};

const Kind kinds[] = {
    {"TableBuiltWord", word_from_tables,
     [](sib::Context& c, const StockRows& r, const std::string& f, Watch& w) {
         word_tables_export(c, r, f, w);
         return -1;
     },
     ".doc", "您的计算机上没有安装word，不能生成doc文件！", false},
    {"Excel", excel_from_template, excel_export, ".xls",
     "您的计算机上没有安装Excel，不能生成xls文件！", true},
    {"TemplateWord", word_from_template, word_template_export, ".doc",
     "您的计算机上没有安装word，不能生成doc文件！", true},
};

void PrintTo(const Kind& kind, std::ostream* os) {
    *os << kind.name;
}

const StockRows three_rows = {
    {101, "玉米", 1.85},
    {102, "豆粕", 3.2},
    {103, "麸皮", 0.0},
};

// Records the progress window coming and going.
class WindowLog : public rt::WindowObserver {
  public:
    void window_created(rt::Window& w) override { events.push_back("open " + w.class_name()); }
    void window_closed(rt::Window& w) override { events.push_back("close " + w.class_name()); }
    std::vector<std::string> events;
};

const std::vector<std::string> opened_and_closed = {"open w_fill_doc_info",
                                                    "close w_fill_doc_info"};

class ExportRunTest : public ExportFixture, public ::testing::WithParamInterface<Kind> {
  protected:
    ExportRunTest() {
        ctx->mivotitle = "某饲料厂";
        ctx->cplant = "一厂";
        ctx->runtime.set_observer(&log);
    }
    ~ExportRunTest() override { ctx->runtime.set_observer(nullptr); }

    const Kind& k() const { return GetParam(); }
    std::string path(const std::string& stem) const { return file(stem + k().extension); }
    int run(const StockRows& rows, const std::string& filename) {
        return k().run(*ctx, rows, filename, watch);
    }

    // What every way out of a run leaves: the progress window closed, the arrow pointer.
    void expect_frame_closed() {
        EXPECT_FALSE(window_open("w_fill_doc_info"));
        ASSERT_FALSE(services->pointers.empty());
        EXPECT_EQ(services->pointers.front(), rt::Pointer::HourGlass);
        EXPECT_EQ(services->pointer, rt::Pointer::Arrow);
    }
    std::size_t servers_running() const {
        return ctx->office.word_started.size() + ctx->office.excel_started.size();
    }
    // The texts of the progress window that were set, in order ("st_title", "st_fin", ...).
    std::vector<std::string> progress_texts_set() const {
        return test_support::progress_repaints(services->repaints);
    }
    // The first raw material's name as the saved file holds it, read back through the office
    // layer.
    std::string first_name_in(const std::string& file_path) const {
        if (k().kind.server == office::Server::Excel)
            return office::excel::load_workbook_file(file_path)->worksheet(1).text(11, 3);
        const office::word::DocumentModel m =
            office::word::load_docx(office::Package::open(file_path));
        const bool tables = k().kind.disconnect;  // the table-built kind: its one table
        return tables ? cell_text(m, 1, 0, 1) : cell_text(m, 2, 1, 1);
    }

    WindowLog log;
    Watch watch;
};

TEST_P(ExportRunTest, ACompleteRunSavesTheFileAndLeavesTheServerVisibleWithIt) {
    const std::string saved = path("库存");
    const int result = run(three_rows, saved);
    if (k().has_result) {
        EXPECT_EQ(result, 1);
    }

    expect_frame_closed();
    EXPECT_EQ(services->pointers.size(), 2u);
    EXPECT_TRUE(services->boxes.empty());
    EXPECT_EQ(first_name_in(saved), "玉米");
    ASSERT_EQ(servers_running(), 1u) << "the server goes on running";
    if (k().kind.server == office::Server::Excel) {
        const auto& app = ctx->office.excel_started.back();
        EXPECT_TRUE(app->Visible);
        EXPECT_EQ(app->Workbooks().Item(1).saved_path(), saved);
    } else {
        const auto& app = ctx->office.word_started.back();
        EXPECT_TRUE(app->Visible);
        EXPECT_EQ(app->ActiveDocument().saved_as(), saved);
    }
    // While the rows were written: the progress window open and counting 1..n, each number
    // shown before its row, and the server hidden or shown as the kind has it.
    EXPECT_EQ(watch.st_sum, "3");
    EXPECT_EQ(watch.st_fin, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(watch.progress_open, std::vector<bool>(3, true));
    EXPECT_EQ(watch.visible, std::vector<bool>(3, k().kind.visible_while_filling));
    EXPECT_EQ(progress_texts_set(),
              (std::vector<std::string>{"st_title", "st_sum", "st_fin", "st_fin", "st_fin"}));
    EXPECT_EQ(log.events, opened_and_closed);
}

TEST_P(ExportRunTest, WithoutRowsTheProgressTextsAreSetOnlyWhereTheKindSaysSo) {
    const std::string saved = path("空");
    run({}, saved);
    expect_frame_closed();
    EXPECT_TRUE(fs::exists(saved)) << "saved all the same";
    EXPECT_EQ(log.events, opened_and_closed) << "the window opens and closes without rows too";
    if (k().kind.progress_only_with_rows) {
        EXPECT_TRUE(progress_texts_set().empty());
        EXPECT_EQ(watch.st_sum, "");
    } else {
        EXPECT_EQ(progress_texts_set(), (std::vector<std::string>{"st_title", "st_sum"}));
        EXPECT_EQ(watch.st_sum, "0");
    }
}

TEST_P(ExportRunTest, WithoutTheServerOnlyTheKindsMessageIsShown) {
    ctx->office.word_available = false;
    ctx->office.excel_available = false;
    const std::string saved = path("无");
    const int result = run(three_rows, saved);
    if (k().has_result) {
        EXPECT_EQ(result, 0);
    }
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].title, "警告");
    EXPECT_EQ(services->boxes[0].text, k().not_installed);
    EXPECT_EQ(services->boxes[0].icon, rt::Icon::Information);
    EXPECT_EQ(services->boxes[0].buttons, rt::Buttons::OK);
    expect_frame_closed();
    EXPECT_TRUE(log.events.empty()) << "no progress window";
    EXPECT_TRUE(watch.st_fin.empty()) << "no row written";
    EXPECT_EQ(servers_running(), 0u);
    EXPECT_FALSE(fs::exists(saved));
}

TEST_P(ExportRunTest, AnExportThatFailsHalfWayLeavesNoWindowNoServerAndNoFile) {
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over an existing file" : "a new file");
        const std::string saved = path("半");
        if (existing) test_support::write_file(saved, "上次导出的文件");
        watch = Watch{};
        watch.fail_at = 2;
        log.events.clear();
        EXPECT_THROW(run(three_rows, saved), rt::RuntimeError);

        EXPECT_EQ(watch.st_fin, (std::vector<std::string>{"1", "2"})) << "it got half way";
        expect_frame_closed();
        EXPECT_EQ(log.events, opened_and_closed);
        EXPECT_EQ(servers_running(), 0u) << "the hidden server and its document are gone";
        if (existing)
            EXPECT_EQ(test_support::read_file(saved), "上次导出的文件");
        else
            EXPECT_FALSE(fs::exists(saved));
    }
}

// A save the file system refuses is the user's situation: a warning naming the file and the
// cause, no runtime error, and nothing left behind.
TEST_P(ExportRunTest, ASaveTheFileSystemRefusesIsToldAndLeavesNoServerBehind) {
    const test_support::ReadOnlyFolder read_only;
    const test_support::FullDisk full;
    fs::create_directory(file("占用"));
    const std::string name = std::string("库存") + k().extension;
    struct Place {
        const char* what;
        bool available;
        std::string path;
        const char* cause;
    } places[] = {
        {"a folder that is not there", true, file("没有的文件夹/" + name), "文件夹不存在"},
        {"a folder of the file's name", true, file("占用"), "已有同名的文件夹"},
        {"a read-only folder", read_only.available(), read_only.file(name),
         ::geteuid() == 0 ? "磁盘是只读的" : "没有写入权限"},
        {"a full disk", full.available(), full.file(name), "磁盘已满"},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.what);
        if (!p.available) {
            std::cout << "[ SKIPPED  ] " << p.what << ": this machine offers none\n";
            continue;
        }
        services->boxes.clear();
        services->pointers.clear();
        run(three_rows, p.path);
        ASSERT_EQ(services->boxes.size(), 1u);
        EXPECT_EQ(services->boxes[0].title, "警告");
        EXPECT_EQ(services->boxes[0].text,
                  "文件存储错误 ！\n文件“" + p.path + "”不能保存：" + p.cause);
        EXPECT_EQ(services->pointer, rt::Pointer::Arrow) << "the arrow while the box shows";
        expect_frame_closed();
        EXPECT_EQ(servers_running(), 0u);
        EXPECT_FALSE(fs::is_regular_file(p.path));
    }
}

// A save that fails for none of the file system's reasons is a fault of the program.
TEST_P(ExportRunTest, ASaveThatFailsOtherwiseStaysAFault) {
    EXPECT_THROW(run(three_rows, ""), rt::RuntimeError);
    EXPECT_TRUE(services->boxes.empty());
    expect_frame_closed();
    EXPECT_EQ(servers_running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExportRunTest, ::testing::ValuesIn(kinds),
                         [](const ::testing::TestParamInfo<Kind>& param) {
                             return std::string(param.param.name);
                         });

class ExportRunEnd : public ExportFixture {};

TEST_F(ExportRunEnd, AnExportThatStopsUnsavedLeavesTheServerAsItWas) {
    {
        ExportRun run(*ctx, word_from_template, file("不存.doc"));
        ASSERT_TRUE(run.connect());
        run.word().Application().Documents().Add(ctx->theworkingdirect + "\\原料库存报表.dot");
        run.open_progress();
        run.end_unsaved();
        EXPECT_EQ(run.progress_window(), nullptr);
        EXPECT_EQ(services->pointer, rt::Pointer::Arrow);
    }
    EXPECT_FALSE(window_open("w_fill_doc_info"));
    EXPECT_EQ(services->pointers,
              (std::vector<rt::Pointer>{rt::Pointer::HourGlass, rt::Pointer::Arrow}));
    ASSERT_EQ(ctx->office.word_started.size(), 1u);
    EXPECT_TRUE(ctx->office.word_started[0]->Visible);
    EXPECT_EQ(ctx->office.word_started[0]->Documents().Count(), 1) << "the document stays open";
    EXPECT_FALSE(fs::exists(file("不存.doc")));
}

TEST_F(ExportRunEnd, EachContextStartsWithNoServerAndAnEmptyOfficeClipboard) {
    EXPECT_TRUE(ctx->office.word_started.empty());
    EXPECT_TRUE(ctx->office.excel_started.empty());
    EXPECT_EQ(office::clipboard().text(), "");
    EXPECT_EQ(&office::State::current(), &ctx->office);
}

}  // namespace
}  // namespace app::exporting::testing
