// The usage report as a Word document made from the template "原料使用报表.dot", Word shown
// while it fills: the title on its first line, plant, formula maker and period in table 1, one
// row of table 2 per usage record (the template has rows for two, a row is opened for each
// further one). The template's table has no total line.

#include "common/export/export_run.h"
#include "common/export/number_texts.h"
#include "common/export/template_cursor.h"
#include "platform/runtime/paths.h"
#include "reports/w_invent_matall_1.h"

namespace app {

int w_invent_matall_1::savedocfile(dw::DataWindow& dwinstance, const std::string& filename) {
    using namespace exporting;
    ExportRun run(ctx_, word_from_template, filename);
    if (!run.connect()) return 0;
    const std::string p = rt::join_path(ctx_.theworkingdirect, "\\原料使用报表.dot");
    run.word().Application().Documents().Add(p);

    TemplateCursor cursor(run.word());
    cursor.title_line(ctx_.mivotitle);
    cursor.plant_and_maker(aplant, ctx_.formmak);
    cursor.period(dwinstance.ObjectProperty("sti_text", "Text"),
                  dwinstance.ObjectProperty("eti_text", "Text"));

    run.open_progress();
    // The first cell after the heading row.
    cursor.go_to_cell(2, 7);
    const long m_rowcount = dwinstance.RowCount();
    run.progress("正在填写原料数据", m_rowcount);
    for (long i = 1; i <= m_rowcount; ++i) {
        run.progress_row(i);
        if (i > 2) cursor.open_row();
        // The code column carries the numeric code.
        cursor.type(plain_text(dwinstance.GetItemNumber(i, "material_code")));
        cursor.next_cell();
        cursor.insert(dwinstance.GetItemString(i, "material_name"));
        cursor.next_cell();
        cursor.insert(dwinstance.GetItemString(i, "material_unit"));
        cursor.next_cell();
        cursor.type(text_of(dwinstance.GetItemNumber(i, "material_price"), "#,##0.00"));
        cursor.next_cell();
        cursor.type(text_of(dwinstance.GetItemNumber(i, "material_val"), "#,##0.00"));
        cursor.next_cell();
        cursor.type(text_of(dwinstance.GetItemDate(i, "material_date"), "yyyy-mm-dd"));
        cursor.next_cell();
    }

    run.finish(run.word().Application().ActiveDocument());
    return 1;
}

}  // namespace app
