// The usage report as an Excel workbook made from the template workbook "Shared\mivo10.run":
// the header texts, one worksheet row per usage record from row 12 (a row inserted for every
// record but the last) and the total quantity used in the template's total row below them.

#include "common/export/excel_cells.h"
#include "common/export/export_run.h"
#include "common/export/number_texts.h"
#include "platform/runtime/paths.h"
#include "reports/w_invent_matall_1.h"

namespace app {

int w_invent_matall_1::savexlsfile(dw::DataWindow& dwinstance, const std::string& filename) {
    using namespace exporting;
    ExportRun run(ctx_, excel_from_template, filename);
    if (!run.connect()) return 0;
    const std::string p = rt::join_path(ctx_.theworkingdirect, "\\Shared\\mivo10.run");
    office::excel::Workbook& obj1 = run.excel().Application().Workbooks().Add(p);

    put_title_plant_maker(obj1, ctx_.mivotitle, aplant, ctx_.formmak);
    // The end date stands one column left of the formula maker, in F6.
    put_period(obj1, dwinstance.ObjectProperty("sti_text", "Text"),
               dwinstance.ObjectProperty("eti_text", "Text"), 6, ctx_.today());

    run.open_progress();
    const long m_rowcount = dwinstance.RowCount();
    if (m_rowcount > 0) {
        run.progress("正在填写原料数据", m_rowcount);
        for (long i = 1; i <= m_rowcount; ++i) {
            run.progress_row(i);
            const int row = static_cast<int>(i + 11);
            if (i < m_rowcount) obj1.Worksheets(1).Rows(row).Insert();
            put(obj1.Worksheets(1), row, 2,
                dwinstance.GetItemString(i, "material_table_material_ecode"));
            put(obj1.Worksheets(1), row, 3, dwinstance.GetItemString(i, "material_name"));
            put(obj1.Worksheets(1), row, 4, dwinstance.GetItemString(i, "material_unit"));
            put(obj1.Worksheets(1), row, 5,
                text_of(dwinstance.GetItemNumber(i, "material_price"), "#,##0.00"));
            put(obj1.Worksheets(1), row, 6,
                text_of(dwinstance.GetItemNumber(i, "material_val"), "#,##0.00"));
            put(obj1.Worksheets(1), row, 7,
                text_of(dwinstance.GetItemDate(i, "material_date"), "yyyy-mm-dd"));
        }
        // The template's total row, moved down below the last record.
        put(obj1.Worksheets(1), static_cast<int>(m_rowcount + 12), 6,
            text_of(dwinstance.GetItemNumber(1, "sumText"), "0.00"));
    }
    run.finish(obj1);
    return 1;
}

}  // namespace app
