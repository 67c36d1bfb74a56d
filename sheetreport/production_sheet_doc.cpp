// savedocfile of the production sheet report: a document made from the Word template
// 生产配方单报表.dot, filled table by table. Each section (bulk ingredients, minor ingredients,
// cost items, nutrients) has two tables, counted through the whole document: a head table whose
// second cell takes the report date, then the section's table of three columns (name, price or
// unit, one scheme column), whose scheme column is split into one cell per scheme. The
// selection is asked for anew for every call.

#include "common/export/template_cursor.h"
#include "sheetreport/production_sheet_export_basics.h"
#include "sheetreport/production_sheet_exports.h"
#include "sheetreport/w_me_prj_thereport.h"

namespace app::production_sheet {

namespace {

using exporting::TemplateCursor;

// The scheme column of table `table` split into selnum cells in every row, and one header per
// scheme: its number part, a paragraph mark, its name part. The selection ends in cell 1 of the
// row below the header row.
void scheme_columns(TemplateCursor& cursor, int table, const SchemeList& schemes,
                    const int& selnum) {
    cursor.go_to_cell(table, 3);
    cursor.split_column(selnum);
    cursor.previous_cell();
    for (int k = 1; k <= selnum; ++k) {
        cursor.type(schemes.number_part(k));
        cursor.paragraph();
        cursor.insert(schemes.name_part(k));
        cursor.next_cell();
    }
}

// The amounts of row `i` (columns 3 to selnum + 2) into the scheme cells from the one that
// holds the selection, one cell move between two of them; a null amount types nothing.
void amount_cells(TemplateCursor& cursor, const dw::Grid& report, long i, const int& selnum) {
    for (int k = 3; k <= selnum + 2; ++k) {
        cursor.type(amount_text(report.GetItemNumber(i, k)));
        if (k < selnum + 2) cursor.next_cell();
    }
}

// What the second cell of a written row holds.
enum class SecondCell { Price, Unit };

// One table row per row of `report`, from cell 1 of the first of the template's two rows:
// rows from the third on are opened below the one before. Cell 1 the row name, cell 2 the
// price text or the unit as the report holds it, then the amounts. The selection ends in the
// last cell of the last row written (cell 1 of the second row after a single row). With
// `run`, st_fin counts the rows.
void table_rows(TemplateCursor& cursor, const dw::Grid& report, SecondCell second,
                const int& selnum, exporting::ExportRun* run, long rows) {
    for (long i = 1; i <= rows; ++i) {
        if (run != nullptr) run->progress_row(i);
        if (i > 2) cursor.open_row();
        cursor.insert(row_name(report.GetItemString(i, 1)));
        cursor.next_cell();
        if (second == SecondCell::Price)
            cursor.type(price_text(report.GetItemNumber(i, 2)));
        else
            cursor.insert(report.GetItemString(i, 2));
        cursor.next_cell();
        amount_cells(cursor, report, i, selnum);
        if (i <= 1) cursor.next_cell();
    }
}

// From the end of the data rows to the first scheme cell of the subtotal row right below them.
// With fewer than the template's two data rows the selection first goes to the last cell of
// the second one, so that the subtotals land in their own row and not over the data rows.
void to_subtotals(TemplateCursor& cursor, long data_rows, const int& selnum) {
    if (data_rows == 0) cursor.next_cell(2 * (selnum + 2) - 1);
    if (data_rows == 1) cursor.next_cell(selnum + 1);
    cursor.next_cell(3);
}

// The start of sections 2 to 4: the report date into head table `table`, the section's nested
// report `name`, and the scheme columns of table `table` + 1.
dw::Grid& start_section(TemplateCursor& cursor, int table, const rt::Value& pdate,
                        dw::DataWindow& dwinstance, std::string_view name,
                        const SchemeList& schemes, const int& selnum) {
    cursor.go_to_cell(table, 2);
    cursor.type(pdate);
    dw::Grid& report = dwinstance.nested_report(name);
    scheme_columns(cursor, table + 1, schemes, selnum);
    return report;
}

}  // namespace

}  // namespace app::production_sheet

namespace app {

int sheetreport_savedocfile(sib::Context& ctx, w_me_prj_thereport& report,
                            dw::DataWindow& dwinstance, const std::string& filename) {
    using namespace production_sheet;
    const int& selnum = report.selnum;  // as the report holds it, at every use
    const SchemeList schemes = read_scheme_list(dwinstance);
    exporting::ExportRun run(ctx, word_export_kind, filename);
    if (!run.connect()) return 0;
    office::word::Application& app = run.word().Application();
    app.Documents().Add(ctx.theworkingdirect + "\\生产配方单报表.dot");
    TemplateCursor cursor(run.word());
    cursor.go_to_cell(1, 2);
    const rt::Value pdate = report_date_text(dwinstance);
    cursor.type(pdate);
    run.open_progress();

    // Tables 1 and 2: the bulk ingredients and their subtotal rows.
    dw::Grid* mcw = &dwinstance.nested_report("dwme");
    scheme_columns(cursor, 2, schemes, selnum);
    long m_rowcount = mcw->RowCount();
    run.progress(filling_materials, m_rowcount);
    table_rows(cursor, *mcw, SecondCell::Price, selnum, &run, m_rowcount);
    to_subtotals(cursor, m_rowcount, selnum);
    mcw = &dwinstance.nested_report("dwme_tick");
    m_rowcount = mcw->RowCount();
    for (long i = 1; i <= m_rowcount; ++i) {
        amount_cells(cursor, *mcw, i, selnum);
        if (i < m_rowcount) cursor.next_cell(3);
    }

    // Tables 3 and 4: the minor ingredients and their subtotal row.
    mcw = &start_section(cursor, 3, pdate, dwinstance, "dwme2", schemes, selnum);
    m_rowcount = mcw->RowCount();
    run.progress(filling_materials, m_rowcount);
    table_rows(cursor, *mcw, SecondCell::Price, selnum, &run, m_rowcount);
    to_subtotals(cursor, m_rowcount, selnum);
    mcw = &dwinstance.nested_report("dwme2_tick");
    for (int k = 3; k <= selnum + 2; ++k) {
        cursor.type(amount_text(number_or_null(*mcw, 1, k)));
        if (k < selnum + 2) cursor.next_cell();
    }

    // Tables 5 and 6: the cost items beside the template's captions, then the further rows.
    mcw = &start_section(cursor, 5, pdate, dwinstance, "dwmisc", schemes, selnum);
    cursor.next_cell(2);
    m_rowcount = mcw->RowCount();
    run.progress(filling_items, m_rowcount);
    for (long i = 1; i <= m_rowcount; ++i) {
        run.progress_row(i);
        amount_cells(cursor, *mcw, i, selnum);
        cursor.next_cell(3);
    }
    cursor.previous_cell(2);
    mcw = &dwinstance.nested_report("dwmisc_tick");
    m_rowcount = mcw->RowCount();
    table_rows(cursor, *mcw, SecondCell::Unit, selnum, nullptr, m_rowcount);

    // Tables 7 and 8: the nutrients.
    mcw = &start_section(cursor, 7, pdate, dwinstance, "dwele", schemes, selnum);
    m_rowcount = mcw->RowCount();
    run.progress(filling_nutrients, m_rowcount);
    table_rows(cursor, *mcw, SecondCell::Unit, selnum, &run, m_rowcount);

    run.finish(app.ActiveDocument());
    return 1;
}

}  // namespace app
