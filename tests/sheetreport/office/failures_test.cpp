// The ways both exports end without a saved document: the server not installed, a save into a
// folder that does not exist (a warning), and a composite report that lacks a nested report (a
// runtime error). The Excel
// export is run by the report's save command, the Word export (which no command calls) by an
// event of the report; the event's error boundary reports a failure.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "report_fixture.h"

namespace sheetreport_test {
namespace {

namespace fs = std::filesystem;

struct ExportCase {
    const char* name;
    const char* extension;
    const char* not_installed;
    void (*switch_off)(office::State&);
};

const ExportCase exports[] = {
    {"Excel", ".xls", "您的计算机上没有安装excel，不能生成xls文件！",
     [](office::State& s) { s.excel_available = false; }},
    {"Word", ".doc", "您的计算机上没有安装word，不能生成doc文件！",
     [](office::State& s) { s.word_available = false; }},
};

void PrintTo(const ExportCase& c, std::ostream* os) {
    *os << c.name;
}

class ExportFailures : public OfficeFixture, public ::testing::WithParamInterface<ExportCase> {
  protected:
    bool excel() const { return std::string(GetParam().name) == "Excel"; }

    // Runs the export as the user reaches it: the save command with `filename` chosen for the
    // Excel export, an event of the report for the Word export (whose result it answers; -1
    // after an error).
    int export_from(app::w_me_prj_thereport& report, const std::string& filename) {
        if (excel()) {
            services->answer_file_dialog(1, filename);
            report.trigger_event("dw_savedata");
            return -2;  // the save command does not read the result
        }
        int result = -1;
        report.on("ue_export", [&](const rt::Args&) -> long {
            result = report.savedocfile(report.dw_3, filename);
            return 0;
        });
        report.trigger_event("ue_export");
        return result;
    }
    std::string path() const { return file(std::string("报表") + GetParam().extension); }

    // What every unsaved end leaves: no progress window, the arrow after the hourglass, no
    // server running.
    void expect_nothing_left() {
        EXPECT_FALSE(window_open("w_fill_doc_info"));
        EXPECT_EQ(services->pointer, rt::Pointer::Arrow);
        EXPECT_EQ(ctx->office.word_started.size() + ctx->office.excel_started.size(), 0u);
    }
    std::vector<std::string> box_titles() const {
        std::vector<std::string> t;
        for (const auto& b : services->boxes) t.push_back(b.title);
        return t;
    }

    // The report's dw_3 made again from its composite without the nested report `missing`,
    // the others retrieved as the report retrieves them.
    void drop_nested_report(app::w_me_prj_thereport& report, const std::string& missing) {
        std::ifstream in(std::string(FM_SOURCE_DIR) + "/dataobjects/dw_me_composite.grid");
        std::stringstream kept;
        for (std::string line; std::getline(in, line);)
            if (line.find("name=" + missing + " ") == std::string::npos) kept << line << '\n';
        std::string error;
        ASSERT_EQ(report.dw_3.Create(kept.str(), error), 1) << error;
        report.dw_3.SetTransObject(ctx->sqlca);
        for (const auto& n : report.dw_3.nested_reports()) {
            n.grid->SetTransObject(ctx->sqlca);
            if (n.name == "dwme") {
                n.grid->Retrieve(1);
            } else if (n.name == "dwme_tick") {
                n.grid->Retrieve(3);
            } else if (n.name == "dwme2_tick") {
                n.grid->Retrieve(4);
            } else {
                n.grid->Retrieve();
            }
        }
        ASSERT_EQ(report.dw_3.SetObjectProperty("moddate", "Text", date), "");
    }
};

TEST_P(ExportFailures, WithoutTheServerOnlyTheWarningIsShown) {
    app::w_me_prj_thereport& report = report_of(sample_report({}), 2);
    GetParam().switch_off(ctx->office);
    const int result = export_from(report, path());
    if (!excel()) {
        EXPECT_EQ(result, 0);
    }
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].title, "警告");
    EXPECT_EQ(services->boxes[0].text, GetParam().not_installed);
    EXPECT_TRUE(progress_texts_set().empty());  // the progress window never opened
    EXPECT_FALSE(fs::exists(path()));
    expect_nothing_left();
}

// A folder that is not there is the user's situation: a warning naming the file and the cause,
// not the runtime-error box of a fault.
TEST_P(ExportFailures, ASaveIntoAMissingFolderIsAWarningNamingTheFileAndTheCause) {
    app::w_me_prj_thereport& report = report_of(sample_report({}), 2);
    const std::string nowhere = file("没有的文件夹/报表") + GetParam().extension;
    export_from(report, nowhere);
    EXPECT_EQ(box_titles(), std::vector<std::string>{"警告"});
    EXPECT_EQ(services->boxes.at(0).text,
              "文件存储错误 ！\n文件“" + nowhere + "”不能保存：文件夹不存在");
    EXPECT_FALSE(fs::exists(fs::path(nowhere).parent_path()));
    expect_nothing_left();
}

TEST_P(ExportFailures, AMissingNestedReportIsOneRuntimeErrorNamingIt) {
    app::w_me_prj_thereport& report = report_of(sample_report({}), 2);
    // dwme: found missing while the scheme list is read; dwmisc and dwele: in the third and
    // last sections, with the progress window open and the document half filled.
    for (const std::string missing : {"dwme", "dwmisc", "dwele"}) {
        SCOPED_TRACE(missing);
        services->boxes.clear();
        write_file(path(), "上一次的报表");
        drop_nested_report(report, missing);
        if (excel()) services->answer_message_box(1);  // replace the existing file: yes
        export_from(report, path());
        ASSERT_EQ(box_titles().back(), "应用程序运行错误");
        EXPECT_EQ(box_titles().size(), excel() ? 2u : 1u);
        EXPECT_NE(services->boxes.back().text.find("找不到嵌套报表 " + missing), std::string::npos)
            << services->boxes.back().text;
        EXPECT_EQ(contents(path()), "上一次的报表");  // the earlier file stays as it was
        expect_nothing_left();
    }
}

INSTANTIATE_TEST_SUITE_P(BothExports, ExportFailures, ::testing::ValuesIn(exports),
                         [](const ::testing::TestParamInfo<ExportCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
}  // namespace sheetreport_test
