// The inventory report as a Word document built from pasted tables: a two-line title, the
// information table (plant, formula maker, date) and, when the report has rows, the heading row
// and the stock table with its total line.

#include "common/export/export_run.h"
#include "common/export/number_texts.h"
#include "common/export/tab_table.h"
#include "reports/w_inven_brow.h"

namespace app {

void w_inven_brow::savedocfile1(dw::DataWindow& dwinstance, const std::string& filename) {
    using namespace exporting;
    ExportRun run(ctx_, word_from_tables, filename);
    if (!run.connect()) return;
    // The document, its title and the selection every format, paste and move goes through.
    TitledDocument d = titled_document(run.word().Application(), ctx_.mivotitle + "\n原料库存报表");
    office::word::Document& document = d.document;
    office::word::Selection& oword = d.oword;

    // The information table.
    TabText stext;
    info_table(d, aplant, ctx_.formmak, stext, ctx_.today());

    run.open_progress();
    const long m_rowcount = dwinstance.RowCount();
    if (m_rowcount >= 1) {
        // The heading row, in a paragraph of its own at the end of the document.
        stext.clear();
        start_heading(oword);
        const int colnum = 6;
        const long rownum = m_rowcount;
        stext.field("编号").field("原料名称").field("单位").field("库存价格").field("库存").field(
            "原料价值");
        paste_block(document, stext.text()).ConvertToTable(1, 1, colnum).Rows().HeadingFormat =
            true;

        // The stock table: every row and the total line as one block.
        stext.clear();
        start_rows(oword);
        run.progress("正在填写原料数据", m_rowcount);
        for (long i = 1; i <= m_rowcount; ++i) {
            run.progress_row(i);
            stext.field(plain_text(dwinstance.GetItemNumber(i, "material_code")))
                .field(dwinstance.GetItemString(i, "material_name"))
                .field(dwinstance.GetItemString(i, "material_funit"))
                .field(text_of(dwinstance.GetItemNumber(i, "material_fprice"), "0.00"))
                .field(text_of(dwinstance.GetItemNumber(i, "material_fval"), "0.00"))
                .field(text_of(dwinstance.GetItemNumber(i, "fpriceval"), "0.00"))
                .end_row();
        }
        stext.field("")
            .field("总计")
            .field("吨")
            .field("")
            .field(text_of(dwinstance.GetItemNumber(1, "sum_fval"), "0.00"))
            .field(text_of(dwinstance.GetItemNumber(1, "sum_fprice"), "0.00"));
        paste_block(document, stext.text()).ConvertToTable(1, static_cast<int>(rownum + 1), colnum);
    }
    run.finish(document);
}

}  // namespace app
