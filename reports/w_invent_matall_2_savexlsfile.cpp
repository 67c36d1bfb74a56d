// The production report as an Excel workbook made from the template workbook
// "Shared\mivo11.run": the header texts and one worksheet row per production record from row
// 13, a row inserted for every record but the last, so that the last one fills the template's
// prepared row.

#include "common/export/excel_cells.h"
#include "common/export/export_run.h"
#include "common/export/number_texts.h"
#include "platform/runtime/paths.h"
#include "reports/w_invent_matall_2.h"

namespace app {

int w_invent_matall_2::savexlsfile(dw::DataWindow& dwinstance, const std::string& filename) {
    using namespace exporting;
    ExportRun run(ctx_, excel_from_template, filename);
    if (!run.connect()) return 0;
    const std::string path = rt::join_path(ctx_.theworkingdirect, "\\Shared\\mivo11.run");
    office::excel::Workbook& obj1 = run.excel().Application().Workbooks().Add(path);

    // The end date stands under the formula maker, in G6.
    put_title_plant_maker(obj1, ctx_.mivotitle, aplant, ctx_.formmak);
    put_period(obj1, dwinstance.ObjectProperty("sti_text", "Text"),
               dwinstance.ObjectProperty("eti_text", "Text"), 7, ctx_.today());

    run.open_progress();
    const long m_rowcount = dwinstance.RowCount();
    if (m_rowcount >= 1) {
        run.progress("正在填写方案数据", m_rowcount);
        for (long i = 1; i <= m_rowcount; ++i) {
            run.progress_row(i);
            const int row = static_cast<int>(i + 12);
            if (i < m_rowcount) obj1.Worksheets(1).Rows(row).Insert();
            put(obj1.Worksheets(1), row, 2, dwinstance.GetItemString(i, "prj_name"));
            put(obj1.Worksheets(1), row, 3, dwinstance.GetItemString(i, "prj_unit"));
            put(obj1.Worksheets(1), row, 4,
                text_of(dwinstance.GetItemNumber(i, "prj_val"), "0.00"));
            put(obj1.Worksheets(1), row, 5,
                text_of(dwinstance.GetItemNumber(i, "prj_sumval"), "0.00"));
            put(obj1.Worksheets(1), row, 6, plain_text(dwinstance.GetItemNumber(i, "prj_pnum")));
            put(obj1.Worksheets(1), row, 7,
                text_of(dwinstance.GetItemNumber(i, "prj_zscsl"), "0.00"));
            put(obj1.Worksheets(1), row, 8, plain_text(dwinstance.GetItemNumber(i, "sumval")));
            put(obj1.Worksheets(1), row, 9,
                text_of(dwinstance.GetItemDate(i, "prj_date"), "yyyy-mm-dd"));
        }
    }
    run.finish(obj1);
    return 1;
}

}  // namespace app
