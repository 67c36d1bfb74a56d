// The purchase statistics report as an Excel workbook made from the template workbook
// "shared\mivo12.run": the header texts and, when the report has purchases, the line of the
// average price and the totals in row 13 and one worksheet row per purchase from row 12, a row
// inserted for every purchase but the last.

#include "common/export/excel_cells.h"
#include "common/export/export_run.h"
#include "common/export/number_texts.h"
#include "platform/runtime/paths.h"
#include "reports/w_inventmat_graph_broz.h"

namespace app {

int w_inventmat_graph_broz::savexlsfile(dw::DataWindow& dwinstance, const std::string& filename) {
    using namespace exporting;
    ExportRun run(ctx_, excel_from_template, filename);
    if (!run.connect()) return 0;
    const std::string p = rt::join_path(ctx_.theworkingdirect, "\\shared\\mivo12.run");
    office::excel::Workbook& obj1 = run.excel().Application().Workbooks().Add(p);

    put_title_plant_maker(obj1, ctx_.mivotitle, aplant, ctx_.formmak);
    put_period(obj1, dwinstance.ObjectProperty("sti_text", "Text"),
               dwinstance.ObjectProperty("eti_text", "Text"), 6, ctx_.today());

    run.open_progress();
    dw::Grid& mcw = dwinstance.nested_report("cw1");
    const long m_rowcount = mcw.RowCount();
    if (m_rowcount > 0) {
        // The template's summary row, written first; every inserted row moves it down by one.
        const auto fields = summary_fields(mcw);
        for (int k = 0; k < static_cast<int>(fields.size()); ++k)
            put(obj1.Worksheets(1), 13, 2 + k, fields[static_cast<size_t>(k)]);

        run.progress("正在填写原料采购数据", m_rowcount);
        for (long i = 1; i <= m_rowcount; ++i) {
            run.progress_row(i);
            const int row = static_cast<int>(i + 11);
            if (i < m_rowcount) obj1.Worksheets(1).Rows(row).Insert();
            put(obj1.Worksheets(1), row, 2, mcw.GetItemString(i, "material_table_material_ecode"));
            put(obj1.Worksheets(1), row, 3,
                mcw.GetItemString(i, "plant_material_table_material_name"));
            put(obj1.Worksheets(1), row, 4,
                mcw.GetItemString(i, "plant_material_table_material_unit"));
            put(obj1.Worksheets(1), row, 5,
                text_of(mcw.GetItemNumber(i, "plant_material_table_material_price"), "0.00"));
            put(obj1.Worksheets(1), row, 6,
                text_of(mcw.GetItemNumber(i, "plant_material_table_material_val"), "0.00"));
            put(obj1.Worksheets(1), row, 7, text_of(mcw.GetItemNumber(i, "gpval"), "0.00"));
            put(obj1.Worksheets(1), row, 8,
                text_of(mcw.GetItemDate(i, "plant_material_table_material_date"), "yyyy-mm-dd"));
        }
    }
    run.finish(obj1);
    return 1;
}

}  // namespace app
