// The purchase statistics report as a Word document made from the template
// "原料采购统计分析报表.dot": the title on its first line, plant, formula maker and period in
// table 1, one row of table 2 per purchase (the template has rows for two, a row is opened for
// each further one) and the average price and the totals in the template's summary row.

#include "common/export/export_run.h"
#include "common/export/number_texts.h"
#include "common/export/template_cursor.h"
#include "platform/runtime/paths.h"
#include "reports/w_inventmat_graph_broz.h"

namespace app {

int w_inventmat_graph_broz::savedocfile(dw::DataWindow& dwinstance, const std::string& filename) {
    using namespace exporting;
    ExportRun run(ctx_, word_from_template, filename);
    if (!run.connect()) return 0;
    const std::string p = rt::join_path(ctx_.theworkingdirect, "\\原料采购统计分析报表.dot");
    run.word().Application().Documents().Add(p);

    TemplateCursor cursor(run.word());
    cursor.title_line(ctx_.mivotitle);
    cursor.plant_and_maker(aplant, ctx_.formmak);
    cursor.period(dwinstance.ObjectProperty("sti_text", "Text"),
                  dwinstance.ObjectProperty("eti_text", "Text"));

    run.open_progress();
    cursor.go_to_cell(2, 8);
    dw::Grid& mcw = dwinstance.nested_report("cw1");
    const long m_rowcount = mcw.RowCount();
    run.progress("正在填写原料采购数据", m_rowcount);
    for (long i = 1; i <= m_rowcount; ++i) {
        run.progress_row(i);
        if (i > 2) cursor.open_row();
        cursor.type(plain_text(mcw.GetItemNumber(i, "plant_material_table_material_code")));
        cursor.next_cell();
        cursor.insert(mcw.GetItemString(i, "plant_material_table_material_name"));
        cursor.next_cell();
        cursor.type(mcw.GetItemString(i, "plant_material_table_material_unit"));
        cursor.next_cell();
        cursor.type(text_of(mcw.GetItemNumber(i, "plant_material_table_material_price"), "0.00"));
        cursor.next_cell();
        cursor.type(text_of(mcw.GetItemNumber(i, "plant_material_table_material_val"), "0.00"));
        cursor.next_cell();
        cursor.type(text_of(mcw.GetItemNumber(i, "gpval"), "0.00"));
        cursor.next_cell();
        cursor.type(
            text_of(mcw.GetItemDate(i, "plant_material_table_material_date"), "yyyy-mm-dd"));
        // From the first purchase's last cell to the second purchase's row.
        if (i == 1) cursor.next_cell();
    }

    // The summary row follows the last purchase row; with one purchase the template's second
    // purchase row stays empty and is passed over. Without purchases the table stays as the
    // template has it.
    if (m_rowcount >= 1) {
        cursor.next_cell(m_rowcount == 1 ? 7 : 1);
        // Labels inserted, figures typed, one cell each.
        const auto fields = summary_fields(mcw);
        for (size_t k = 0; k < fields.size(); ++k) {
            if (k > 0) cursor.next_cell();
            if (k % 2 == 0) {
                cursor.insert(fields[k]);
            } else {
                cursor.type(fields[k]);
            }
        }
    }

    run.finish(run.word().Application().ActiveDocument());
    return 1;
}

}  // namespace app
