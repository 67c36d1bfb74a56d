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
    office::word::Application& application = run.word().Application();

    // The document and the selection every format, paste and move goes through.
    application.Documents().Add();
    office::word::Document& document = application.Documents().Item(1);
    office::word::Selection& oword = application.Selection();

    // The title.
    title_format(oword);
    paste_text(oword, ctx_.mivotitle + "\n原料库存报表");
    oword.TypeParagraph();

    // The information table.
    body_format(oword);
    TabText stext;
    stext.field("配方工厂：").field(aplant).field("配方师：").field(ctx_.formmak).end_row();
    stext.field("配方日期：").field(text_of(rt::Value(ctx_.today()), "yyyy-mm-dd"));
    paste_block(document, stext.text()).ConvertToTable(1, 2, 4, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1);
    align_info_labels(oword);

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
        paste_block(document, stext.text()).ConvertToTable(1, 1, colnum);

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
