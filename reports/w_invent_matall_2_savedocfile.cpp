// The production report as a Word document made from the template "配方生产报表.dot": the title
// on its first line, plant, formula maker and period in table 1, one row of table 2 per
// production record (the template has rows for two, a row is opened for each further one).
// Word stays hidden until the document is saved.

#include "common/export/export_run.h"
#include "common/export/number_texts.h"
#include "common/export/template_cursor.h"
#include "platform/runtime/paths.h"
#include "reports/w_invent_matall_2.h"

namespace app {

namespace {

// Word stays hidden while the template is filled, unlike the other template exports.
constexpr exporting::ExportKind kHiddenWordFromTemplate = [] {
    exporting::ExportKind kind = exporting::word_from_template;
    kind.visible_while_filling = false;
    return kind;
}();

}  // namespace

int w_invent_matall_2::savedocfile(dw::DataWindow& dwinstance, const std::string& filename) {
    using namespace exporting;
    ExportRun run(ctx_, kHiddenWordFromTemplate, filename);
    if (!run.connect()) return 0;
    const std::string path = rt::join_path(ctx_.theworkingdirect, "\\配方生产报表.dot");
    run.word().Application().Documents().Add(path);

    TemplateCursor cursor(run.word());
    cursor.title_line(ctx_.mivotitle);
    cursor.plant_and_maker(aplant, ctx_.formmak);
    cursor.period(dwinstance.ObjectProperty("sti_text", "Text"),
                  dwinstance.ObjectProperty("eti_text", "Text"));

    run.open_progress();
    // The first cell after the production table's eight headings.
    cursor.go_to_cell(2, 9);
    const long m_rowcount = dwinstance.RowCount();
    run.progress("正在填写方案数据", m_rowcount);
    for (long i = 1; i <= m_rowcount; ++i) {
        run.progress_row(i);
        // From the third record on a row is opened below the last one written.
        if (i > 2) cursor.open_row();
        cursor.insert(dwinstance.GetItemString(i, "prj_name"));
        cursor.next_cell();
        cursor.insert(dwinstance.GetItemString(i, "prj_unit"));
        cursor.next_cell();
        cursor.type(text_of(dwinstance.GetItemNumber(i, "prj_val"), "0.00"));
        cursor.next_cell();
        cursor.type(text_of(dwinstance.GetItemNumber(i, "prj_sumval"), "0.00"));
        cursor.next_cell();
        cursor.type(plain_text(dwinstance.GetItemNumber(i, "prj_pnum")));
        cursor.next_cell();
        cursor.type(text_of(dwinstance.GetItemNumber(i, "prj_zscsl"), "0.00"));
        cursor.next_cell();
        cursor.type(plain_text(dwinstance.GetItemNumber(i, "sumval")));
        cursor.next_cell();
        cursor.type(text_of(dwinstance.GetItemDate(i, "prj_date"), "yyyy-mm-dd"));
        cursor.next_cell();
    }

    run.finish(run.word().Application().ActiveDocument());
    return 1;
}

}  // namespace app
