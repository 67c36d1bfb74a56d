// The purchase report as a Word document made from the template "原料采购报表.dot": the title on
// its first line, plant, formula maker and period in table 1, the summary in table 2 (the
// template has rows for two lines and its total row; a row is opened for each further line) and
// the detail in table 3 above its closing row, each material group followed by its two subtotal
// lines, shaded, and the grand total in red.

#include "common/export/export_run.h"
#include "common/export/number_texts.h"
#include "common/export/template_cursor.h"
#include "platform/runtime/paths.h"
#include "reports/purchase_walk.h"
#include "reports/w_invent_matall.h"

namespace app {

namespace {

using namespace exporting;
using purchase::Line;
using purchase::LineKind;

// Table 2 from its first data row (cell 6). The totals go into cells 3 to 5 of the template's
// total row, which follows the template's second data row, or the last line when there are more.
void write_summary(TemplateCursor& cursor, ExportRun& run, const purchase::Section& summary) {
    run.progress("正在填写原料采购数据", summary.rows());
    purchase::for_each_line(
        summary, [&](long i) { run.progress_row(i); },
        [&](const Line& line) {
            const std::vector<rt::Value>& f = line.fields;
            if (line.kind == LineKind::SummaryTotal) {
                // From cell 1 of the row after the last line; past the unfilled second data row
                // when there was one line.
                cursor.next_cell(line.number == 2 ? 7 : 2);
                cursor.type(f[2]);
                cursor.next_cell();
                cursor.type(f[3]);
                cursor.next_cell();
                cursor.type(f[4]);
                return;
            }
            if (line.number > 2) cursor.open_row();
            cursor.type(plain_text(line.code));
            cursor.next_cell();
            cursor.insert(f[1]);
            for (int c = 2; c <= 4; ++c) {
                cursor.next_cell();
                cursor.type(f[c]);
            }
            cursor.next_cell();
        });
}

// Table 3 from its data row (cell 7): every row the lines need is inserted above the template's
// closing row.
void write_detail(TemplateCursor& cursor, ExportRun& run, const purchase::Section& detail) {
    purchase::for_each_line(
        detail, [&](long i) { run.progress_row(i); },
        [&](const Line& line) {
            const std::vector<rt::Value>& f = line.fields;
            switch (line.kind) {
                case LineKind::Detail: {
                    const bool first = !f[0].is_null();
                    if (!(first && line.group == 1)) cursor.insert_row();
                    if (first) {
                        cursor.type(plain_text(line.code));
                        cursor.next_cell();
                        cursor.insert(f[1]);
                        cursor.next_cell();
                    } else {
                        cursor.next_cell(2);
                    }
                    cursor.type(f[2]);
                    cursor.next_cell();
                    cursor.insert(f[3]);
                    cursor.next_cell();
                    cursor.type(f[4]);
                    cursor.next_cell();
                    cursor.type(f[5]);
                    cursor.selection().MoveRight();
                    break;
                }
                case LineKind::FirstSubtotal:
                    cursor.insert_row(2);
                    cursor.next_cell();
                    cursor.insert(f[1]);
                    cursor.next_cell();
                    cursor.type(f[2]);
                    cursor.next_cell();
                    cursor.insert(f[3]);
                    cursor.next_cell();
                    cursor.type(f[4]);
                    break;
                case LineKind::SecondSubtotal:
                    cursor.next_cell(3);
                    cursor.insert(f[1]);
                    cursor.next_cell();
                    cursor.type(f[2]);
                    cursor.next_cell(3);
                    cursor.selection().MoveRight();
                    break;
                case LineKind::GrandTotal:
                    cursor.insert_row();
                    for (int c = 1; c <= 4; ++c) {
                        cursor.next_cell();
                        cursor.selection().Font().ColorIndex = 6;
                        if (c % 2 == 1) {
                            cursor.insert(f[c]);
                        } else {
                            cursor.type(f[c]);
                        }
                    }
                    break;
                default:
                    break;
            }
        });
}

// Shades both subtotal lines of every group, counting table rows down from the heading row
// (line n is row n + 1).
void shade_subtotals(TemplateCursor& cursor, const std::vector<long>& subtotal_lines) {
    cursor.go_to_cell(3);
    long at = 1;  // the row of the selection
    for (long first : subtotal_lines) {
        for (long row : {first + 1, first + 2}) {
            cursor.selection().MoveDown(office::word::wd::Line, static_cast<int>(row - at));
            cursor.selection().SelectRow();
            cursor.selection().Cells().Shading().BackgroundPatternColorIndex = 7;
            at = row;
        }
    }
}

}  // namespace

int w_invent_matall::savedocfile(dw::DataWindow& dwinstance, const std::string& filename) {
    ExportRun run(ctx_, word_from_template, filename);
    if (!run.connect()) return 0;
    const std::string path = rt::join_path(ctx_.theworkingdirect, "\\原料采购报表.dot");
    run.word().Application().Documents().Add(path);

    TemplateCursor cursor(run.word());
    cursor.title_line(ctx_.mivotitle);
    cursor.plant_and_maker(aplant, ctx_.formmak);
    cursor.period(dwinstance.ObjectProperty("sti_text", "Text"),
                  dwinstance.ObjectProperty("eti_text", "Text"));

    run.open_progress();
    const purchase::Walk walk = purchase::walk_purchases(
        dwinstance.nested_report("cwx"), dwinstance.nested_report("cwy"));
    cursor.go_to_cell(2, 6);
    if (walk.summary.rows() == 0) {
        // Word stays open with the document as far as it is written, unsaved.
        ctx_.services().MessageBox("警告", "没有原料采购数据 ！");
        run.end_unsaved();
        return 0;
    }
    write_summary(cursor, run, walk.summary);

    cursor.go_to_cell(3, 7);
    run.progress("正在填写原料采购详细数据", walk.detail.rows());
    // Without purchase records the table stays as the template has it.
    if (walk.detail.rows() > 0) {
        write_detail(cursor, run, walk.detail);
        shade_subtotals(cursor, walk.subtotal_lines);
    }
    run.finish(run.word().Application().ActiveDocument());
    return 1;
}

}  // namespace app
