// The report's save command: the type of the chosen name first, the replace question, the
// text form written whole, and the Word and Excel forms handed to the exports.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/office/docx.h"
#include "platform/office/package.h"
#include "tests/sheetreport/report_fixture.h"

namespace app::report_testing {
namespace {

class ReportSaveAs : public ReportFixture {
  protected:
    // The save command with the dialog answering `name` in the test folder.
    void save(w_me_prj_thereport& w, const std::string& name) {
        services->answer_file_dialog(1, file(name));
        w.trigger_event("dw_savedata");
    }
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
};

// The text form of the two-scheme report, byte for byte: the bulk ingredients, two lines of one
// blank, the items and a line end, the nutrients and a line end. Headings are the nested
// reports' own (a scheme label's CR LF written as blanks), numbers their plain text.
const std::string kTextForm =
    "原料名称\t原料价格\t  5   肉鸡前期\t 42   肉鸡后期\r\n"
    "11玉米\t2.65\t300\t275\r\n"
    "12豆粕\t3.6\t125\t150.5\r\n"
    "13麸皮\t0\t0\t12.25\r\n"
    " \r\n"
    " \r\n"
    "项目\t单位\t  5   肉鸡前期\t 42   肉鸡后期\r\n"
    "11盘重和\tkg\t450\t455.25\r\n"
    "12盘价\t元/盘\t1260.5\t1301.25\r\n"
    "13吨价\t元/吨\t2801.11\t2858.38\r\n"
    "14生产费用\t元/吨\t50\t0\r\n"
    "15其它费用\t元/吨\t30\t0\r\n"
    "16总成本\t元/吨\t2881.11\t2858.38\r\n"
    "17销价\t元/吨\t3500\t0\r\n"
    "18利润\t元/吨\t618.89\t-2858.38\r\n"
    "\r\n"
    "营养成分\t单位\t  5   肉鸡前期\t 42   肉鸡后期\r\n"
    "21代谢能\tMJ/kg\t12.345\t12.5\r\n"
    "22粗蛋白\t%\t21.5\t19\r\n"
    "\r\n";

TEST_F(ReportSaveAs, TheTextFormHoldsTheBulkItemAndNutrientReports) {
    w_me_prj_thereport& w = open_report(two_schemes());
    save(w, "报表.TXT");
    ASSERT_EQ(services->file_dialogs.size(), 1u);
    const auto& d = services->file_dialogs[0];
    EXPECT_EQ(d.title, "选择文件");
    EXPECT_EQ(d.default_extension, "TXT");
    EXPECT_EQ(
        d.filter,
        "文本文件(由tab符分隔列) (*.TXT),*.TXT,WORD 格式(*.DOC),*.DOC,EXCEL格式(*.XLS),*.XLS");
    EXPECT_EQ(contents(file("报表.TXT")), kTextForm);
    EXPECT_TRUE(services->boxes.empty());
    // Nothing else is left in the folder, nor in the working folder.
    EXPECT_EQ(files(), std::vector<std::string>{"报表.TXT"});
    EXPECT_FALSE(fs::exists("mivoprj.dat"));
}

TEST_F(ReportSaveAs, ALongReportIsWrittenWithoutLineEndsInsideItsLines) {
    ReportData d = two_schemes();
    for (int i = 0; i < 900; ++i) {
        d.nutrients_2.push_back({"营养素名称很长的一种营养成分" + std::to_string(i),
                                 "mg/kg",
                                 {123456.789 + i, 98765.4321}});
    }
    w_me_prj_thereport& w = open_report(d);
    save(w, "long.txt");
    const std::string text = contents(file("long.txt"));
    ASSERT_GT(text.size(), 2u * 32765u) << "pieces of the largest read, and more";
    // Every line is a whole row: the heading or a line of four fields, or the blank lines.
    std::istringstream lines(text);
    std::string line;
    int rows = 0;
    while (std::getline(lines, line)) {
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r');
        line.pop_back();
        if (line.empty() || line == " ") continue;
        ++rows;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
    }
    EXPECT_EQ(rows, 4 + 9 + 903);
}

TEST_F(ReportSaveAs, TheTypeIsTheLastThreeLettersOfTheName) {
    struct Case {
        const char* name;
        const char* saved;  // "text", "word", or nullptr for nothing
    };
    const Case cases[] = {
        {"a.txt", "text"}, {"b.Txt", "text"},   {"c.TXT", "text"},   {"d.doc", "word"},
        {"e.DOC", "word"}, {"f.docx", nullptr}, {"g.xlsx", nullptr}, {"h.csv", nullptr},
        {"i", nullptr},    {"jtxt", "text"},
    };
    w_me_prj_thereport& w = open_report(two_schemes());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services->boxes.clear();
        save(w, c.name);
        if (c.saved == nullptr) {
            EXPECT_FALSE(fs::exists(file(c.name)));
            ASSERT_EQ(services->boxes.size(), 1u);
            EXPECT_EQ(services->boxes[0].title, "警告");
            EXPECT_EQ(services->boxes[0].text, "文件存储错误 ！");
        } else if (std::string(c.saved) == "text") {
            EXPECT_EQ(contents(file(c.name)), kTextForm);
        } else {
            office::Package pkg = office::Package::open(file(c.name));
            EXPECT_NE(office::word::load_docx(pkg).text().find("示范一厂 生产配方单"),
                      std::string::npos);
        }
        if (c.saved != nullptr) {
            EXPECT_TRUE(services->boxes.empty());
        }
    }
}

TEST_F(ReportSaveAs, TheExcelChoiceIsTheExcelExports) {
    w_me_prj_thereport& w = open_report(two_schemes());
    save(w, "表.XLS");
    // No text form, and no message of the save command's own.
    EXPECT_NE(contents(file("表.XLS")), kTextForm);
    for (const auto& b : services->boxes) EXPECT_NE(b.text, "文件存储错误 ！");
}

TEST_F(ReportSaveAs, AnExistingFileIsReplacedOnlyByACompleteNewOne) {
    struct Case {
        const char* what;
        const char* name;
        int answer;  // to the replace question; 0 when none is asked
        bool word_missing;
        bool replaced;
    };
    const Case cases[] = {
        {"No keeps the file", "old.txt", 2, false, false},
        {"Yes replaces it", "old.txt", 1, false, true},
        {"another type asks nothing and keeps it", "old.csv", 0, false, false},
        {"Word missing keeps it", "old.doc", 1, true, false},
        {"Word replaces it", "old.doc", 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctx->office.word_available = !c.word_missing;
        w_me_prj_thereport& w = open_report(two_schemes());
        const std::string old = "earlier contents\r\n";
        write_file(file(c.name), old);
        services->boxes.clear();
        if (c.answer != 0) services->answer_message_box(c.answer);
        save(w, c.name);
        EXPECT_EQ(services->unused_answers(), 0u);
        if (c.answer != 0) {
            ASSERT_FALSE(services->boxes.empty());
            EXPECT_EQ(services->boxes[0].text, "文件存在，替换该文件 ？");
            EXPECT_EQ(services->boxes[0].buttons, rt::Buttons::YesNo);
        }
        EXPECT_EQ(contents(file(c.name)) != old, c.replaced);
        EXPECT_EQ(files().size(), 1u);
        fs::remove(file(c.name));
        ctx->runtime.Close(w);
        ctx->runtime.Close(*w_me_manage::instance());
    }
}

TEST_F(ReportSaveAs, AFailedWriteWarnsAndKeepsWhatWasThere) {
    w_me_prj_thereport& w = open_report(two_schemes());
    // A name taken by a folder (its contents stay), and a folder that does not exist.
    fs::create_directories(dir / "taken.txt");
    write_file((dir / "taken.txt" / "inside").string(), "old");
    // The warning names the file and the cause.
    for (auto [target, cause] : {std::pair{dir / "taken.txt", "已有同名的文件夹"},
                                 std::pair{dir / "missing" / "r.txt", "文件夹不存在"}}) {
        SCOPED_TRACE(target.string());
        services->boxes.clear();
        if (fs::exists(target)) services->answer_message_box(1);
        services->answer_file_dialog(1, target.string());
        w.trigger_event("dw_savedata");
        ASSERT_FALSE(services->boxes.empty());
        EXPECT_EQ(services->boxes.back().title, "警告");
        EXPECT_EQ(services->boxes.back().text,
                  "文件存储错误 ！\n文件“" + target.string() + "”不能保存：" + cause);
    }
    EXPECT_EQ(contents((dir / "taken.txt" / "inside").string()), "old");
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_EQ(files(), std::vector<std::string>{"taken.txt"});
}

TEST_F(ReportSaveAs, ACancelledDialogWritesNothing) {
    w_me_prj_thereport& w = open_report(two_schemes());
    for (int answer : {0, -1}) {
        services->answer_file_dialog(answer);
        w.trigger_event("dw_savedata");
    }
    EXPECT_TRUE(files().empty());
    EXPECT_TRUE(services->boxes.empty());
}

}  // namespace
}  // namespace app::report_testing
