// The usage report as a Word document built from pasted tables: a two-line title, the
// information table (plant, formula maker, period and the day of the export) and, when the
// report has rows, the heading row and the usage table with the total quantity used in its last
// line.

#include "common/export/export_run.h"
#include "common/export/number_texts.h"
#include "common/export/tab_table.h"
#include "reports/w_invent_matall_1.h"

namespace app {

void w_invent_matall_1::savedocfile1(dw::DataWindow& dwinstance, const std::string& filename) {
    using namespace exporting;
    ExportRun run(ctx_, word_from_tables, filename);
    if (!run.connect()) return;
    // The document, its title and the selection every format, paste and move goes through.
    TitledDocument d = titled_document(run.word().Application(), ctx_.mivotitle + "\n原料使用报表");
    office::word::Document& document = d.document;
    office::word::Selection& oword = d.oword;

    // The information table, its label columns aligned right.
    info_table(d, aplant, ctx_.formmak,
               period_row("开始日期：", dwinstance.ObjectProperty("sti_text", "Text"),
                          dwinstance.ObjectProperty("eti_text", "Text")),
               ctx_.today());
    TabText stext;

    run.open_progress();
    const long m_rowcount = dwinstance.RowCount();
    if (m_rowcount > 0) {
        // The heading row, in a paragraph of its own at the end of the document.
        stext.clear();
        start_heading(oword);
        const int colnum = 6;
        const long rownum = m_rowcount;
        stext.field("编号").field("原料名称").field("单位").field("价格").field("用量").field("日期");
        paste_block(document, stext.text()).ConvertToTable(1, 1, colnum).Rows().HeadingFormat =
            true;

        // The usage table: every record and the total line as one block.
        stext.clear();
        start_rows(oword);
        run.progress("正在填写原料数据", m_rowcount);
        for (long i = 1; i <= m_rowcount; ++i) {
            run.progress_row(i);
            stext.field(dwinstance.GetItemString(i, "material_table_material_ecode"))
                .field(dwinstance.GetItemString(i, "material_name"))
                .field(dwinstance.GetItemString(i, "material_unit"))
                .field(text_of(dwinstance.GetItemNumber(i, "material_price"), "#,##0.00"))
                .field(text_of(dwinstance.GetItemNumber(i, "material_val"), "#,##0.00"))
                .field(text_of(dwinstance.GetItemDate(i, "material_date"), "yyyy-mm-dd"))
                .end_row();
        }
        // The total quantity used, under 用量 and without a label.
        stext.field("").field("").field("").field("").field(
            text_of(dwinstance.GetItemNumber(1, "sumText"), "0.00"));
        paste_block(document, stext.text()).ConvertToTable(1, static_cast<int>(rownum + 1), colnum);
    }
    run.finish(document);
}

}  // namespace app
