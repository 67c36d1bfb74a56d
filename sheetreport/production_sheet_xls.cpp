// savexlsfile of the production sheet report: a workbook made from the template workbook
// Shared\mivo13.run, filled worksheet by worksheet (1 bulk ingredients, 2 minor ingredients,
// 3 cost items, 4 nutrients). On every worksheet: the report date in C5, the scheme names in row
// 8 from column D on, column j of a nested report in sheet column j + 1 from row 9 down, and
// continuous grid lines around the block from B8 to the last scheme column of the last row
// written. Every statement asks the workbook for its worksheet anew.

#include "common/export/excel_cells.h"
#include "sheetreport/production_sheet_export_basics.h"
#include "sheetreport/production_sheet_exports.h"
#include "sheetreport/w_me_prj_thereport.h"

namespace app::production_sheet {

namespace {

using exporting::put;
using exporting::put_unless_null;
using office::excel::Workbook;

// Row 8, from column D: the scheme name part of schemes 1 to selnum.
void scheme_headers(Workbook& obj1, int sheet, const SchemeList& schemes, const int& selnum) {
    for (int k = 1; k <= selnum; ++k) put(obj1.Worksheets(sheet), 8, k + 3, schemes.name_part(k));
}

// The amounts of row `i` of a nested report (its columns 3 to selnum + 2) into the sheet's
// columns D on of row `row`; a null amount leaves its cell as the template has it.
void amounts(Workbook& obj1, int sheet, int row, const dw::Grid& report, long i,
             const int& selnum) {
    for (int c = 3; c <= selnum + 2; ++c)
        put_unless_null(obj1.Worksheets(sheet), row, c + 1,
                        amount_text(report.GetItemNumber(i, c)));
}

// A raw material: its row name in B, its price text in C (a null price clears the cell), its
// amounts from D on.
void material_row(Workbook& obj1, int sheet, int row, const dw::Grid& report, long i,
                  const int& selnum) {
    put(obj1.Worksheets(sheet), row, 2, row_name(report.GetItemString(i, 1)));
    put(obj1.Worksheets(sheet), row, 3, price_text(report.GetItemNumber(i, 2)));
    amounts(obj1, sheet, row, report, i, selnum);
}

// A row with its own unit: the row name in B, the unit text in C as the report holds it, the
// amounts from D on.
void unit_row(Workbook& obj1, int sheet, int row, const dw::Grid& report, long i,
              const int& selnum) {
    put(obj1.Worksheets(sheet), row, 2, row_name(report.GetItemString(i, 1)));
    put(obj1.Worksheets(sheet), row, 3, report.GetItemString(i, 2));
    amounts(obj1, sheet, row, report, i, selnum);
}

void borders(Workbook& obj1, int sheet, int last_row, const int& selnum) {
    exporting::draw_all_borders(obj1.Worksheets(sheet),
                                exporting::range_text(8, 2, last_row, selnum + 3));
}

// What a written row holds from column B on.
enum class RowKind {
    Material,  // row name, price text, amounts
    Unit,      // row name, unit text, amounts
    Amounts,   // amounts only, beside the template's captions
};

// One sheet row per row of `report`, below row `row`; with `run`, st_fin counts them. Answers
// the last row written (`row` itself for a report without rows).
int write_rows(Workbook& obj1, int sheet, int row, const dw::Grid& report, RowKind kind,
               const int& selnum, exporting::ExportRun* run) {
    const long rows = report.RowCount();
    for (long i = 1; i <= rows; ++i) {
        if (run != nullptr) run->progress_row(i);
        ++row;
        if (kind == RowKind::Material) {
            material_row(obj1, sheet, row, report, i, selnum);
        } else if (kind == RowKind::Unit) {
            unit_row(obj1, sheet, row, report, i, selnum);
        } else {
            amounts(obj1, sheet, row, report, i, selnum);
        }
    }
    return row;
}

// The start of worksheets 2 to 4: the report date, the section's nested report `name`, the
// scheme headers.
dw::Grid& start_sheet(Workbook& obj1, int sheet, dw::DataWindow& dwinstance, std::string_view name,
                      const SchemeList& schemes, const int& selnum) {
    put(obj1.Worksheets(sheet), 5, 3, report_date_text(dwinstance));
    dw::Grid& report = dwinstance.nested_report(name);
    scheme_headers(obj1, sheet, schemes, selnum);
    return report;
}

}  // namespace

}  // namespace app::production_sheet

namespace app {

int sheetreport_savexlsfile(sib::Context& ctx, w_me_prj_thereport& report,
                            dw::DataWindow& dwinstance, const std::string& filename) {
    using namespace production_sheet;
    const int& selnum = report.selnum;  // as the report holds it, at every use
    const SchemeList schemes = read_scheme_list(dwinstance);
    exporting::ExportRun run(ctx, excel_export_kind, filename);
    if (!run.connect()) return 0;
    Workbook& obj1 =
        run.excel().Application().Workbooks().Add(ctx.theworkingdirect + "\\Shared\\mivo13.run");

    // Worksheet 1, the bulk ingredients, with the three labelled total rows below them.
    put(obj1.Worksheets(1), 5, 3, report_date_text(dwinstance));
    run.open_progress();
    dw::Grid* mcw = &dwinstance.nested_report("dwme");
    scheme_headers(obj1, 1, schemes, selnum);
    run.progress(filling_materials, mcw->RowCount());
    int r = write_rows(obj1, 1, 8, *mcw, RowKind::Material, selnum, &run);
    put(obj1.Worksheets(1), r + 1, 2, "小宗料");
    put(obj1.Worksheets(1), r + 2, 2, "大宗料");
    put(obj1.Worksheets(1), r + 3, 2, "盘重和");
    mcw = &dwinstance.nested_report("dwme_tick");
    r = write_rows(obj1, 1, r, *mcw, RowKind::Amounts, selnum, nullptr);
    borders(obj1, 1, r, selnum);

    // Worksheet 2, the minor ingredients, with their total in the row labelled "小宗料".
    mcw = &start_sheet(obj1, 2, dwinstance, "dwme2", schemes, selnum);
    run.progress(filling_materials, mcw->RowCount());
    r = write_rows(obj1, 2, 8, *mcw, RowKind::Material, selnum, &run) + 1;
    put(obj1.Worksheets(2), r, 2, "小宗料");
    mcw = &dwinstance.nested_report("dwme2_tick");
    for (int j = 3; j <= selnum + 2; ++j)
        put_unless_null(obj1.Worksheets(2), r, j + 1, amount_text(number_or_null(*mcw, 1, j)));
    borders(obj1, 2, r, selnum);

    // Worksheet 3, the cost items beside the template's own captions, then the further rows
    // with their names and units.
    mcw = &start_sheet(obj1, 3, dwinstance, "dwmisc", schemes, selnum);
    run.progress(filling_items, mcw->RowCount());
    r = write_rows(obj1, 3, 8, *mcw, RowKind::Amounts, selnum, &run);
    mcw = &dwinstance.nested_report("dwmisc_tick");
    r = write_rows(obj1, 3, r, *mcw, RowKind::Unit, selnum, nullptr);
    borders(obj1, 3, r, selnum);

    // Worksheet 4, the nutrients; without any, only the date and the headers.
    mcw = &start_sheet(obj1, 4, dwinstance, "dwele", schemes, selnum);
    const long nutrients = mcw->RowCount();
    if (nutrients > 0) {
        run.progress(filling_nutrients, nutrients);
        r = write_rows(obj1, 4, 8, *mcw, RowKind::Unit, selnum, &run);
        borders(obj1, 4, r, selnum);
    }

    run.finish(obj1);
    return 1;
}

}  // namespace app
