// The inventory report as a Word document made from the template "原料库存报表.dot": the title
// on its first line, plant and formula maker in table 1, one row of table 2 per raw material
// (the template has rows for two, a row is opened for each further one) and the totals in the
// template's total row.

#include "common/export/export_run.h"
#include "common/export/number_texts.h"
#include "common/export/template_cursor.h"
#include "platform/runtime/paths.h"
#include "reports/w_inven_brow.h"

namespace app {

int w_inven_brow::savedocfile(dw::DataWindow& dwinstance, const std::string& filename) {
    using namespace exporting;
    ExportRun run(ctx_, word_from_template, filename);
    if (!run.connect()) return 0;
    const std::string path = rt::join_path(ctx_.theworkingdirect, "\\原料库存报表.dot");
    run.word().Application().Documents().Add(path);

    TemplateCursor cursor(run.word());
    cursor.title_line(ctx_.mivotitle);
    cursor.plant_and_maker(aplant, ctx_.formmak);

    run.open_progress();
    cursor.go_to_cell(2, 7);
    const long m_rowcount = dwinstance.RowCount();
    run.progress("正在填写原料数据", m_rowcount);
    for (long i = 1; i <= m_rowcount; ++i) {
        run.progress_row(i);
        if (i > 2) cursor.open_row();
        cursor.type(plain_text(dwinstance.GetItemNumber(i, "material_code")));
        cursor.next_cell();
        cursor.insert(dwinstance.GetItemString(i, "material_name"));
        cursor.next_cell();
        cursor.insert(dwinstance.GetItemString(i, "material_funit"));
        cursor.next_cell();
        cursor.type(text_of(dwinstance.GetItemNumber(i, "material_fprice"), "0.00"));
        cursor.next_cell();
        cursor.type(text_of(dwinstance.GetItemNumber(i, "material_fval"), "0.00"));
        cursor.next_cell();
        cursor.type(text_of(dwinstance.GetItemNumber(i, "fpriceval"), "0.00"));
        // Past the first row's seventh cell to the second raw material's row.
        if (i == 1) cursor.next_cell(2);
    }

    // The totals go into the last two cells of the template's total row, four and five cells
    // after the stock value of the second raw material's row (cell 19): with fewer than two raw
    // materials the cells they leave empty are passed over first (from cell 7 with none, from
    // cell 14 with one).
    const int unfilled = m_rowcount == 0 ? 12 : m_rowcount == 1 ? 5 : 0;
    cursor.next_cell(unfilled + 4);
    cursor.type(text_of(dwinstance.GetItemNumber(1, "sum_fval"), "0.00"));
    cursor.next_cell();
    cursor.type(text_of(dwinstance.GetItemNumber(1, "sum_fprice"), "0.00"));

    run.finish(run.word().Application().ActiveDocument());
    return 1;
}

}  // namespace app
