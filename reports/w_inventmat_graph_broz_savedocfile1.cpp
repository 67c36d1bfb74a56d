// The purchase statistics report as a Word document built from pasted tables: a two-line title,
// the information table (plant, formula maker, period, date) and, when the report has
// purchases, the heading row, one row per purchase and the line of the average price and the
// totals.

#include "common/export/export_run.h"
#include "common/export/number_texts.h"
#include "common/export/tab_table.h"
#include "reports/w_inventmat_graph_broz.h"

namespace app {

void w_inventmat_graph_broz::savedocfile1(dw::DataWindow& dwinstance, const std::string& filename) {
    using namespace exporting;
    ExportRun run(ctx_, word_from_tables, filename);
    if (!run.connect()) return;
    // The document, its title and the selection every format, paste and move goes through.
    TitledDocument d =
        titled_document(run.word().Application(), ctx_.mivotitle + "\n原料采购统计分析报表");
    office::word::Document& document = d.document;
    office::word::Selection& oword = d.oword;

    // The information table; the third row's last two cells stay empty.
    info_table(d, aplant, ctx_.formmak,
               period_row("开始日期：", dwinstance.ObjectProperty("sti_text", "Text"),
                          dwinstance.ObjectProperty("eti_text", "Text")),
               ctx_.today());
    TabText stext;

    run.open_progress();
    dw::Grid& mcw = dwinstance.nested_report("cw1");
    const long m_rowcount = mcw.RowCount();
    // Without purchases there is no row to show and no average to read.
    if (m_rowcount >= 1) {
        // The heading row, in a centred paragraph of its own at the end of the document.
        start_heading(oword);
        const int colnum = 7;
        const long rownum = m_rowcount;
        stext.clear();
        stext.field("编号")
            .field("原料名称")
            .field("单位")
            .field("购入价格")
            .field("购入量")
            .field("价格")
            .field("购入日期");
        paste_block(document, stext.text())
            .ConvertToTable(1, 1, colnum, 0, 1, 1, 1, 1, 1, 0, 1, 0, 0).Rows().HeadingFormat = true;
        start_rows(oword);

        // The purchases: every row as one block.
        run.progress("正在填写原料采购数据", m_rowcount);
        stext.clear();
        for (long i = 1; i <= m_rowcount; ++i) {
            run.progress_row(i);
            stext.field(mcw.GetItemString(i, "material_table_material_ecode"))
                .field(mcw.GetItemString(i, "plant_material_table_material_name"))
                .field(mcw.GetItemString(i, "plant_material_table_material_unit"))
                .field(text_of(mcw.GetItemNumber(i, "plant_material_table_material_price"), "0.00"))
                .field(text_of(mcw.GetItemNumber(i, "plant_material_table_material_val"), "0.00"))
                .field(text_of(mcw.GetItemNumber(i, "gpval"), "0.00"))
                .field(
                    text_of(mcw.GetItemDate(i, "plant_material_table_material_date"), "yyyy-mm-dd"))
                .end_row();
        }
        paste_block(document, stext.text()).ConvertToTable(1, static_cast<int>(rownum), colnum);

        // The average price and the totals, both labels in the unit of the first purchase's
        // raw material.
        oword.EndKey(6);
        stext.clear();
        for (const rt::Value& f : summary_fields(mcw)) stext.field(f);
        paste_block(document, stext.text()).ConvertToTable(1, 1, 6, 0, 1, 1, 1, 1, 1, 0, 1, 0, 0);
    }
    run.finish(document);
}

}  // namespace app
