// The purchase report as an Excel workbook made from the template workbook "Shared\mivo9.run":
// on its first sheet the header cells, one row per summary line from row 13 (a row inserted for
// every line but the last) and the totals below them; on its second sheet the detail from row 4,
// each material group followed by its two subtotal lines, shaded, then the grand total, the
// whole table bordered from the template's heading row 3.

#include "common/export/excel_cells.h"
#include "common/export/export_run.h"
#include "common/export/number_texts.h"
#include "platform/runtime/paths.h"
#include "reports/purchase_walk.h"
#include "reports/w_invent_matall.h"

namespace app {

int w_invent_matall::savexlsfile(dw::DataWindow& dwinstance, const std::string& filename) {
    using namespace exporting;
    using purchase::Line;
    ExportRun run(ctx_, excel_from_template, filename);
    if (!run.connect()) return 0;
    const std::string path = rt::join_path(ctx_.theworkingdirect, "\\Shared\\mivo9.run");
    office::excel::Workbook& obj1 = run.excel().Application().Workbooks().Add(path);

    put_title_plant_maker(obj1, ctx_.mivotitle, aplant, ctx_.formmak, 6);
    put_period(obj1, dwinstance.ObjectProperty("sti_text", "Text"),
               dwinstance.ObjectProperty("eti_text", "Text"), 6, ctx_.today());

    run.open_progress();
    const purchase::Walk walk = purchase::walk_purchases(
        dwinstance.nested_report("cwx"), dwinstance.nested_report("cwy"));

    // The summary sheet: the totals go into the template's totals row 14 first; each row
    // inserted above it moves it down, so that it ends directly below the last line.
    const purchase::Section& summary = walk.summary;
    if (summary.rows() > 0) {
        run.progress("正在填写原料采购数据", summary.rows());
        const Line& total = summary.lines().back();
        for (int c = 3; c <= 5; ++c) put(obj1.Worksheets(1), 14, c + 1, total.fields[c - 1]);
        const long lines = total.number - 1;
        purchase::for_each_line(
            summary, [&](long i) { run.progress_row(i); },
            [&](const Line& line) {
                if (line.kind != purchase::LineKind::Summary) return;
                const int row = static_cast<int>(line.number + 12);
                if (line.number < lines) obj1.Worksheets(1).Rows(row).Insert();
                for (int c = 1; c <= 5; ++c)
                    put(obj1.Worksheets(1), row, c + 1, line.fields[c - 1]);
            });
    }

    // The detail sheet, line n on row n + 3; a field the layout leaves empty keeps the
    // template's cell.
    const purchase::Section& detail = walk.detail;
    if (detail.rows() > 0) {
        run.progress("正在填写原料采购详细数据", detail.rows());
        purchase::for_each_line(
            detail, [&](long i) { run.progress_row(i); },
            [&](const Line& line) {
                const int row = static_cast<int>(line.number + 3);
                for (std::size_t c = 0; c < line.fields.size(); ++c)
                    put_unless_null(obj1.Worksheets(2), row, static_cast<int>(c + 1),
                                    line.fields[c]);
            });
        const int last = static_cast<int>(detail.lines().size() + 3);
        draw_all_borders(obj1.Worksheets(2), range_text(3, 1, last, 6));
        for (long first : walk.subtotal_lines) {
            const int row = static_cast<int>(first + 3);
            fill(obj1.Worksheets(2), range_text(row, 1, row + 1, 6), 19);
        }
    }
    run.finish(obj1);
    return 1;
}

}  // namespace app
