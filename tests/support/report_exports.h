#pragma once

// What the tests of the report sheets' exports share: a plant with the packed templates as the
// working directory, the formula maker, the application title and a fixed day; a folder for
// the saved files; a record of what the progress window showed; reading saved files back; the
// checks every member's exports pass alike (no server, no template).

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/report_sheet.h"
#include "platform/office/docx.h"
#include "platform/office/excel.h"
#include "platform/office/package.h"
#include "platform/office/word.h"
#include "platform/runtime/error.h"
#include "platform/runtime/window.h"
#include "tests/grid/render/render_fixture.h"
#include "tests/support/libreoffice.h"
#include "tests/support/packed_workdir.h"
#include "tests/support/plant_fixture.h"
#include "tests/support/progress_log.h"
#include "tests/support/temp_dir.h"

namespace test_support {

// One section of an export as its progress window shows it: its title and its number of rows.
// Plain data.
struct ProgressSection {
    std::string_view title;
    int rows;
};

// What the progress window shows for an export of these sections: "open", then for each its
// st_title, st_sum and every row's number, "close".
inline std::vector<std::string> progress_texts(const std::vector<ProgressSection>& sections) {
    std::vector<std::string> want{"open"};
    for (const auto& [title, rows] : sections) {
        want.push_back("st_title=" + std::string(title));
        want.push_back("st_sum=" + std::to_string(rows));
        for (int i = 1; i <= rows; ++i) want.push_back("st_fin=" + std::to_string(i));
    }
    want.push_back("close");
    return want;
}

// What the progress window shows for an export of `rows` rows: "open", st_title and st_sum
// (only with rows, unless the kind sets them `always`), each row's number, "close".
inline std::vector<std::string> progress_texts(std::string_view title, int rows, bool always) {
    if (rows > 0 || always) return progress_texts({{title, rows}});
    return {"open", "close"};
}

// The texts of a Word table's cells, row by row.
inline std::vector<std::vector<std::string>> table_rows(const office::word::Table& t) {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : t.rows) {
        std::vector<std::string> cells;
        for (const auto& c : r.cells) cells.push_back(c.text());
        out.push_back(std::move(cells));
    }
    return out;
}

// The texts of the rows of every table after a document's first (its information table), one
// list however Word joined the tables.
inline std::vector<std::vector<std::string>> rows_after_info(office::word::DocumentModel& m) {
    std::vector<std::vector<std::string>> out;
    for (size_t t = 2; t <= m.table_count(); ++t)
        for (auto& r : table_rows(*m.table(t))) out.push_back(std::move(r));
    return out;
}

// What a Word document built from pasted tables holds, read back with the look every such
// export gives it checked on the way: the title's two lines (bold 15-point 楷体, Arial for
// Latin text, centred), the information table (10-point 宋体, its label columns 1 and 3
// right-aligned), then the heading row (12-point, centred) and the rows below it (10-point).
struct TableBuiltDocument {
    std::vector<std::string> title;              // the two title lines
    std::vector<std::vector<std::string>> info;  // the information table
    std::vector<std::vector<std::string>> rows;  // the heading and every row after it,
                                                 // one list however Word joined the tables
};
inline TableBuiltDocument read_table_built(office::word::DocumentModel& m) {
    TableBuiltDocument d;
    for (int i = 0; i < 2; ++i)
        d.title.push_back(std::get<office::word::Paragraph>(m.body.at(i)).text());
    const auto& title = std::get<office::word::Paragraph>(m.body.at(0));
    EXPECT_EQ(title.alignment, office::word::Alignment::Center);
    if (!title.runs.empty()) {
        EXPECT_EQ(title.runs[0].format.east_asia, "楷体");
        EXPECT_EQ(title.runs[0].format.ascii, "Arial");
        EXPECT_TRUE(title.runs[0].format.bold);
        EXPECT_EQ(title.runs[0].format.size, 15);
    }
    if (m.table(1) == nullptr) {
        ADD_FAILURE() << "no information table";
        return d;
    }
    d.info = table_rows(*m.table(1));
    for (const auto& row : m.table(1)->rows) {
        EXPECT_EQ(row.cells.at(0).paragraphs.at(0).alignment, office::word::Alignment::Right);
        EXPECT_EQ(row.cells.at(2).paragraphs.at(0).alignment, office::word::Alignment::Right);
    }
    const auto& info_run = m.table(1)->rows.at(0).cells.at(1).paragraphs.at(0).runs.at(0).format;
    EXPECT_EQ(info_run.east_asia, "宋体");
    EXPECT_EQ(info_run.size, 10);
    EXPECT_FALSE(info_run.bold);
    d.rows = rows_after_info(m);
    if (m.table_count() >= 2) {
        const auto& heading = m.table(2)->rows.at(0).cells.at(0).paragraphs.at(0);
        EXPECT_EQ(heading.runs.at(0).format.size, 12);
        EXPECT_EQ(heading.alignment, office::word::Alignment::Center);
        const auto& last = m.table(m.table_count())->rows.back().cells.at(0).paragraphs.at(0);
        if (d.rows.size() > 1 && !last.runs.empty()) {
            EXPECT_EQ(last.runs[0].format.size, 10);
        }
    }
    return d;
}

// Each export of a report sheet as the tests call it; its result, -1 for savedocfile1, which
// has none. Plain data.
struct ExportCall {
    const char* name;
    int (*run)(app::ReportSheet&, const std::string&);
    office::Server server;
    const char* not_installed;
    bool needs_template;
};
inline const ExportCall kExportCalls[] = {
    {"savedocfile1",
     [](app::ReportSheet& w, const std::string& f) {
         w.savedocfile1(w.dw_1, f);
         return -1;
     },
     office::Server::Word, "您的计算机上没有安装word，不能生成doc文件！", false},
    {"savexlsfile",
     [](app::ReportSheet& w, const std::string& f) { return w.savexlsfile(w.dw_1, f); },
     office::Server::Excel, "您的计算机上没有安装Excel，不能生成xls文件！", true},
    {"savedocfile",
     [](app::ReportSheet& w, const std::string& f) { return w.savedocfile(w.dw_1, f); },
     office::Server::Word, "您的计算机上没有安装word，不能生成doc文件！", true},
};

// Thread contract: the test's thread.
class ReportExportFixture : public PlantFixture {
  protected:
    explicit ReportExportFixture(PlantSetup setup) : PlantFixture(std::move(setup)) {
        ctx->theworkingdirect = packed_workdir();
        ctx->formmak = "张工";
        ctx->mivotitle = "饲料配方生产管理系统";
        ctx->clock = [] { return rt::DateTime{{2026, 12, 21}, 9, 30, 0, 0}; };
        ctx->runtime.set_observer(&progress);
    }
    ~ReportExportFixture() override { ctx->runtime.set_observer(nullptr); }

    std::string file(const std::string& name) const { return folder.file(name); }
    static std::string contents(const std::string& path) { return read_file(path); }
    static office::word::DocumentModel word_file(const std::string& path) {
        return office::word::load_docx(office::Package::open(path));
    }
    // Every window of the export's run is closed, the pointer is the arrow again.
    void expect_run_ended() {
        EXPECT_EQ(ctx->runtime.global_reference("w_fill_doc_info"), nullptr);
        EXPECT_EQ(services->pointer, rt::Pointer::Arrow);
    }

    // With its server not installed each export of `w` names it once in "警告", answers 0
    // where it has a result, opens no progress window, writes nothing and leaves no server.
    void expect_each_export_without_its_server(app::ReportSheet& w) {
        for (const ExportCall& k : kExportCalls) {
            SCOPED_TRACE(k.name);
            services->boxes.clear();
            progress.texts.clear();
            ctx->office.word_available = k.server != office::Server::Word;
            ctx->office.excel_available = k.server != office::Server::Excel;
            const int result = k.run(w, file("导出"));
            if (result != -1) {
                EXPECT_EQ(result, 0);
            }
            EXPECT_EQ(box_texts(),
                      std::vector<std::string>{std::string("警告|") + k.not_installed});
            EXPECT_TRUE(progress.texts.empty()) << "no progress window";
            EXPECT_FALSE(std::filesystem::exists(file("导出")));
            expect_run_ended();
        }
        ctx->office.word_available = ctx->office.excel_available = true;
        EXPECT_TRUE(ctx->office.word_started.empty() && ctx->office.excel_started.empty());
    }

    // With no templates in the working directory each template export of `w` ends with the
    // runtime error, an existing file keeps its bytes and the half-built document's server is
    // quit.
    void expect_each_template_export_without_its_template(app::ReportSheet& w) {
        ctx->theworkingdirect = (dir / "没有模板").string();
        const std::string old = file("导出");
        write_file(old, "old");
        for (const ExportCall& k : kExportCalls) {
            if (!k.needs_template) continue;
            SCOPED_TRACE(k.name);
            EXPECT_THROW(k.run(w, old), rt::RuntimeError);
            expect_run_ended();
            EXPECT_EQ(contents(old), "old");
        }
        EXPECT_TRUE(ctx->office.word_started.empty() && ctx->office.excel_started.empty());
    }

    // The frame's save command on `w` with `path` chosen in its dialog.
    void save_with_the_command(app::ReportSheet& w, const std::string& path) {
        services->answer_file_dialog(1, path);
        w.trigger_event("dw_savedata");
    }

    // Each export of `w` saved and converted to PDF by the office suite, headless: `texts`
    // stand in the text of every file in this order. The caller skips the test when
    // libreoffice or pdftotext is not installed.
    void expect_office_suite_reads_in_order(app::ReportSheet& w,
                                            std::initializer_list<const char*> texts) {
        for (const ExportCall& k : kExportCalls) {
            SCOPED_TRACE(k.name);
            const std::string stem = std::string("导出_") + k.name;
            const std::string name = stem + (k.server == office::Server::Excel ? ".xls" : ".doc");
            const int result = k.run(w, file(name));
            ASSERT_NE(result, 0);
            ASSERT_FALSE(libreoffice_convert(dir, file(name), "pdf").empty());
            const auto pages = dw::render::test::pdf_pages(dir / "converted" / (stem + ".pdf"));
            std::string text;
            for (const auto& p : pages) text += p;
            size_t at = 0;
            for (const char* want : texts) {
                const size_t found = text.find(want, at);
                EXPECT_NE(found, std::string::npos) << want << " after " << at << " in " << text;
                if (found != std::string::npos) at = found;
            }
        }
    }

    ProgressLog progress;
    TempDir folder;
    const std::filesystem::path& dir = folder.path();
};

}  // namespace test_support
