// The production report as a Word document built from pasted tables: a two-line title, the
// information table (plant, formula maker, period, date) and, when the report has rows, the
// heading row and one line per production record, without a total.

#include "common/export/export_run.h"
#include "common/export/number_texts.h"
#include "common/export/tab_table.h"
#include "reports/w_invent_matall_2.h"

namespace app {

void w_invent_matall_2::savedocfile1(dw::DataWindow& dwinstance, const std::string& filename) {
    using namespace exporting;
    ExportRun run(ctx_, word_from_tables, filename);
    if (!run.connect()) return;
    // The document, its title and the selection every format, paste and move goes through.
    TitledDocument d = titled_document(run.word().Application(), ctx_.mivotitle + "\n配方生产报表");
    office::word::Document& document = d.document;
    office::word::Selection& oword = d.oword;

    // The information table; the start date's label has no colon, as the report has always
    // shown it.
    info_table(d, aplant, ctx_.formmak,
               period_row("开始日期", dwinstance.ObjectProperty("sti_text", "Text"),
                          dwinstance.ObjectProperty("eti_text", "Text")),
               ctx_.today());
    TabText stext;

    run.open_progress();
    const long m_rowcount = dwinstance.RowCount();
    if (m_rowcount >= 1) {
        // The heading row, in a paragraph of its own at the end of the document.
        stext.clear();
        start_heading(oword);
        const int colnum = 8;
        const long rownum = m_rowcount;
        stext.field("方案名称").field("单位").field("盘重").field("盘价");
        stext.field("盘数").field("生产数量(吨)").field("总盘价").field("日期");
        paste_block(document, stext.text()).ConvertToTable(1, 1, colnum).Rows().HeadingFormat =
            true;

        // The production records as one block, every line ended by a line feed.
        stext.clear();
        start_rows(oword);
        run.progress("正在填写方案数据", m_rowcount);
        for (long i = 1; i <= m_rowcount; ++i) {
            run.progress_row(i);
            stext.field(dwinstance.GetItemString(i, "prj_name"))
                .field(dwinstance.GetItemString(i, "prj_unit"))
                .field(text_of(dwinstance.GetItemNumber(i, "prj_val"), "0.00"))
                .field(text_of(dwinstance.GetItemNumber(i, "prj_sumval"), "0.00"))
                .field(plain_text(dwinstance.GetItemNumber(i, "prj_pnum")))
                .field(text_of(dwinstance.GetItemNumber(i, "prj_zscsl"), "0.00"))
                .field(plain_text(dwinstance.GetItemNumber(i, "sumval")))
                .field(text_of(dwinstance.GetItemDate(i, "prj_date"), "yyyy-mm-dd"))
                .end_row();
        }
        paste_block(document, stext.text()).ConvertToTable(1, static_cast<int>(rownum), colnum);
    }
    run.finish(document);
}

}  // namespace app
