// The purchase report as a Word document built from pasted tables: a two-line title, the
// information table (plant, formula maker, period, date), then, when there are purchases, the
// summary's heading, column headings and table, and on a new page the detail's heading, column
// headings and table.

#include "common/export/export_run.h"
#include "common/export/number_texts.h"
#include "common/export/tab_table.h"
#include "reports/purchase_walk.h"
#include "reports/w_invent_matall.h"

namespace app {

namespace {

using namespace exporting;

// A section's lines as one block, a line feed after every line but the last (the total line).
std::string block_of(const purchase::Section& section, ExportRun& run) {
    TabText stext;
    const long last = static_cast<long>(section.lines().size());
    purchase::for_each_line(
        section, [&](long i) { run.progress_row(i); },
        [&](const purchase::Line& line) {
            for (const rt::Value& f : line.fields) stext.field(f);
            if (line.number < last) stext.end_row();
        });
    return stext.text();
}

// A section's heading paragraph, its column headings (converted on their own) and its table,
// from a paragraph in the headings' 12 points.
void paste_section(office::word::Document& document, office::word::Selection& oword, ExportRun& run,
                   const char* heading, std::initializer_list<const char*> columns,
                   const char* progress_title, const purchase::Section& section) {
    const int colnum = static_cast<int>(columns.size());
    paste_text(oword, heading);
    oword.TypeParagraph();
    oword.TypeParagraph();
    TabText stext;
    for (const char* c : columns) stext.field(c);
    paste_block(document, stext.text()).ConvertToTable(1, 1, colnum).Rows().HeadingFormat = true;

    start_rows(oword);
    run.progress(progress_title, section.rows());
    const std::string text = block_of(section, run);
    paste_block(document, text).ConvertToTable(1, static_cast<int>(section.lines().size()), colnum);
}

}  // namespace

void w_invent_matall::savedocfile1(dw::DataWindow& dwinstance, const std::string& filename) {
    ExportRun run(ctx_, word_from_tables, filename);
    if (!run.connect()) return;
    office::word::Application& application = run.word().Application();

    // The document with its title, the selection every later format, paste and move goes
    // through, and the information table.
    TitledDocument d = titled_document(application, ctx_.mivotitle + "\n原料采购报表");
    office::word::Document& document = d.document;
    office::word::Selection& oword = d.oword;
    info_table(d, aplant, ctx_.formmak,
               period_row("开始日期：", dwinstance.ObjectProperty("sti_text", "Text"),
                          dwinstance.ObjectProperty("eti_text", "Text")),
               ctx_.today());

    run.open_progress();
    const purchase::Walk walk = purchase::walk_purchases(
        dwinstance.nested_report("cwx"), dwinstance.nested_report("cwy"));
    if (walk.summary.rows() > 0) {
        start_heading(oword);
        paste_section(document, oword, run, "原料采购总表：",
                      {"编号", "原料名称", "购入量(吨)", "购入费用(吨)", "库存(吨)"},
                      "正在填写原料采购数据", walk.summary);
    }
    if (walk.detail.rows() > 0) {
        oword.EndKey(6);
        oword.InsertBreak(7);
        oword.TypeParagraph();
        oword.Font().Size = 12;
        paste_section(document, oword, run, "原料详细采购表：",
                      {"编号", "原料名称", "购入量(吨)", "单位", "购入价格(吨)", "日期"},
                      "正在填写原料采购详细数据", walk.detail);
    }
    run.finish(document);
}

}  // namespace app
