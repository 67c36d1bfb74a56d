// The inventory report as an Excel workbook made from the template workbook "Shared\Mivo8.run":
// the header texts, the totals, and one worksheet row per raw material from row 11, a row
// inserted for every raw material but the last.

#include "common/export/excel_cells.h"
#include "common/export/export_run.h"
#include "common/export/number_texts.h"
#include "platform/runtime/paths.h"
#include "reports/w_inven_brow.h"

namespace app {

int w_inven_brow::savexlsfile(dw::DataWindow& dwinstance, const std::string& filename) {
    using namespace exporting;
    ExportRun run(ctx_, excel_from_template, filename);
    if (!run.connect()) return 0;
    const std::string path = rt::join_path(ctx_.theworkingdirect, "\\Shared\\Mivo8.run");
    office::excel::Workbook& obj1 = run.excel().Application().Workbooks().Add(path);

    put_title_plant_maker(obj1, ctx_.mivotitle, aplant, ctx_.formmak);
    put(obj1.Worksheets(1), 6, 3, text_of(rt::Value(ctx_.today()), "yyyy-mm-dd"));

    run.open_progress();
    // The template's totals row; every inserted row moves it down by one.
    put(obj1.Worksheets(1), 12, 6, text_of(dwinstance.GetItemNumber(1, "sum_fval"), "0.00"));
    put(obj1.Worksheets(1), 12, 7, text_of(dwinstance.GetItemNumber(1, "sum_fprice"), "0.00"));

    const long m_rowcount = dwinstance.RowCount();
    if (m_rowcount >= 1) {
        run.progress("正在填写原料采购数据", m_rowcount);
        for (long i = 1; i <= m_rowcount; ++i) {
            run.progress_row(i);
            const int row = static_cast<int>(i + 10);
            if (i < m_rowcount) obj1.Worksheets(1).Rows(row).Insert();
            put(obj1.Worksheets(1), row, 2, plain_text(dwinstance.GetItemNumber(i, "material_code")));
            put(obj1.Worksheets(1), row, 3, dwinstance.GetItemString(i, "material_name"));
            put(obj1.Worksheets(1), row, 4, dwinstance.GetItemString(i, "material_funit"));
            put(obj1.Worksheets(1), row, 5,
                text_of(dwinstance.GetItemNumber(i, "material_fprice"), "0.00"));
            put(obj1.Worksheets(1), row, 6,
                text_of(dwinstance.GetItemNumber(i, "material_fval"), "0.00"));
            put(obj1.Worksheets(1), row, 7, text_of(dwinstance.GetItemNumber(i, "fpriceval"), "0.00"));
        }
    }
    run.finish(obj1);
    return 1;
}

}  // namespace app
