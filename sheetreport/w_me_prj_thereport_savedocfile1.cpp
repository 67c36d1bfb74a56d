// The production sheet report as a Word document built from pasted tables, up to four pages:
//   1  the bulk ingredients (dwme) with their totals (dwme_tick);
//   2  the minor ingredients (dwme2) with their total (dwme2_tick), and the cost and weight
//      items (dwmisc);
//   3  the further items (dwmisc_tick);
//   4  the nutrients (dwele).
// Every page starts with the page head: the report title and the date row. A page whose
// report has no rows is left out, and so is its page break. The cursor moves that format a
// table go to the table just made, counted as the document grows, so that a page left out
// shifts nothing.

#include <string>
#include <vector>

#include "common/export/export_run.h"
#include "common/export/number_texts.h"
#include "common/export/tab_table.h"
#include "platform/runtime/gbk.h"
#include "sheetreport/production_sheet_export_basics.h"
#include "sheetreport/w_me_prj_thereport.h"

namespace app {

void w_me_prj_thereport::savedocfile1(dw::DataWindow& dwinstance, const std::string& filename) {
    using namespace exporting;
    namespace word = office::word;

    // The scheme labels as the report's own value columns head them: the scheme number text
    // (its blanks kept) before CR LF, the scheme's name after it.
    const production_sheet::SchemeList schemes = production_sheet::read_scheme_list(dwinstance);

    ExportRun run(ctx_, word_from_tables, filename);
    if (!run.connect()) return;
    word::Application& application = run.word().Application();
    application.Documents().Add();
    word::Document& document = application.Documents().Item(1);
    word::Selection& oword = application.Selection();

    const int colnum = selnum + 2;
    TabText stext;
    rt::Value pdate;
    dw::Grid* mcw = nullptr;
    long m_rowcount = 0;
    int tables = 0;  // the tables of the document so far; the last one is the one just made

    // --- The page recipe ---------------------------------------------------------------------
    // Page title: the report title centred, 楷体 bold 15 (the first page also sets the Latin
    // fonts).
    auto page_title = [&](bool first) {
        title_format(oword, first);
        paste_text(oword, dw_3.ObjectProperty("st_factory", "text"));
        oword.TypeParagraph();
    };
    // Date row: "修改日期：", the date and, with a unit, "单位：" and "kg"; the captions
    // right-aligned.
    auto date_row = [&](bool with_unit) {
        body_format(oword);
        stext.clear();
        stext.field("修改日期：").field(pdate);
        if (with_unit) stext.field("单位：").field("kg");
        stext.end_row();
        paste_block(document, stext.text())
            .ConvertToTable(1, 1, with_unit ? 4 : 2, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1);
        oword.GoTo(2, 1, ++tables, "");
        oword.SelectColumn();
        oword.ParagraphFormat().Alignment = 2;
        if (with_unit) {
            oword.MoveRight(12, 2);
            oword.SelectColumn();
            oword.ParagraphFormat().Alignment = 2;
        }
        stext.clear();
    };
    // Scheme header: the captions and scheme numbers over the captions under them and the
    // scheme names, one paragraph of 2 × colnum cells converted into two rows. Answers the
    // number of the table it starts, which the rows below join.
    auto scheme_header = [&](const char* first, const char* second, const char* third,
                             const char* fourth) {
        stext.clear();
        stext.field(first).field(second);
        for (int k = 1; k <= selnum; ++k) stext.field(schemes.number_part(k));
        stext.field(third).field(fourth);
        for (int k = 1; k <= selnum; ++k) stext.field(schemes.name_part(k));
        paste_block(document, stext.text()).ConvertToTable(1, 1, colnum).Rows().HeadingFormat =
            true;
        stext.clear();
        oword.Font().Size = 10;
        return ++tables;
    };
    // The scheme values of columns 3 to colnum of a row: "0.##", "-" for what shows zero,
    // empty for null and for a scheme the report has no column of.
    auto values = [&](dw::Grid& report, long row) {
        const int columns = static_cast<int>(report.columns().size());
        for (int k = 3; k <= colnum; ++k) {
            stext.field(k <= columns ? production_sheet::amount_text(report.GetItemNumber(row, k))
                                     : rt::Value::null(rt::Kind::String));
        }
        stext.end_row();
    };
    // Data rows: the row name (column 1) without its two-digit sort prefix, column 2 as a
    // price ("0.00", "-" for zero) or as the unit text (the items' element_price), then the
    // scheme values; st_fin counts the rows when `progress`. Converted into rows that join the
    // table above them unless something stands between.
    auto data_rows = [&](dw::Grid& report, bool price_column, bool progress) {
        for (long i = 1; i <= m_rowcount; ++i) {
            if (progress) run.progress_row(i);
            stext.field(production_sheet::row_name(report.GetItemString(i, 1)));
            stext.field(price_column ? production_sheet::price_text(report.GetItemNumber(i, 2))
                                     : report.GetItemString(i, 2));
            values(report, i);
        }
        paste_block(document, stext.text()).ConvertToTable(1, static_cast<int>(m_rowcount), colnum);
        stext.clear();
    };
    // Header rule: the row of the scheme numbers loses its bottom border.
    auto header_rule = [&](int table) {
        oword.GoTo(2, 1, table, "");
        oword.SelectRow();
        oword.Cells().Borders().Item(-3).LineStyle = 0;
    };
    // Page break: only when the next page's report has rows; `mcw` and `m_rowcount` then hold
    // that report.
    auto page_break = [&](std::string_view next) {
        mcw = &dwinstance.nested_report(next);
        m_rowcount = mcw->RowCount();
        if (m_rowcount <= 0) return false;
        oword.EndKey(6);
        oword.InsertBreak(7);
        return true;
    };
    // --- First page: the bulk ingredients --------------------------------------------------
    page_title(true);
    pdate = production_sheet::report_date_text(dwinstance);
    date_row(true);
    run.open_progress();
    mcw = &dwinstance.nested_report("dwme");
    m_rowcount = mcw->RowCount();
    if (m_rowcount > 0) {
        start_heading(oword);
        const int header = scheme_header("原料名称", "单价", "(大宗料)", "(元/kg)");
        run.progress(production_sheet::filling_materials, m_rowcount);
        data_rows(*mcw, true, true);
        // The totals by position: the minor ingredients as one line, the bulk total, the
        // batch-weight sum.
        dw::Grid* tick = &dwinstance.nested_report("dwme_tick");
        const long totals = tick->RowCount();
        if (totals > 0) {
            const char* labels[] = {"小宗料", "大宗料", "盘重和"};
            for (long i = 1; i <= totals; ++i) {
                stext.field(i <= 3 ? labels[i - 1] : "").field("");
                values(*tick, i);
            }
            paste_block(document, stext.text()).ConvertToTable(1, static_cast<int>(totals), colnum);
            stext.clear();
        }
        header_rule(header);
    }

    // --- Second page: the minor ingredients, then the items --------------------------------
    if (page_break("dwme2")) {
        page_title(false);
        date_row(true);
        dw::Grid& dwme2 = *mcw;
        start_heading(oword);
        const int header = scheme_header("原料名称", "单价", "(小宗料)", "(元/kg)");
        run.progress(production_sheet::filling_materials, m_rowcount);
        data_rows(dwme2, true, true);
        // The total line: row 1 of dwme2_tick (no values when it has no row).
        dw::Grid* tick = &dwinstance.nested_report("dwme2_tick");
        stext.field("小宗料").field("");
        if (tick->RowCount() >= 1) {
            values(*tick, 1);
        } else {
            for (int k = 3; k <= colnum; ++k) stext.field("");
            stext.end_row();
        }
        paste_block(document, stext.text()).ConvertToTable(1, 1, colnum);
        stext.clear();
        header_rule(header);
    }
    mcw = &dwinstance.nested_report("dwmisc");
    m_rowcount = mcw->RowCount();
    if (m_rowcount > 0) {
        oword.EndKey(6);
        oword.TypeParagraph();
        oword.ParagraphFormat().Alignment = 1;
        oword.TypeParagraph();
        oword.Font().Size = 12;
        const int header = scheme_header("项目名称", "单位", "", "");
        run.progress(production_sheet::filling_items, m_rowcount);
        data_rows(*mcw, false, true);
        header_rule(header);
    }

    // --- Third page: the further items, without a scheme header ------------------------------
    if (page_break("dwmisc_tick")) {
        page_title(false);
        date_row(true);
        oword.EndKey(6);
        oword.TypeParagraph();
        oword.ParagraphFormat().Alignment = 1;
        // The rows keep the date row's 宋体 10 and change no progress text.
        data_rows(*mcw, false, false);
        ++tables;
    }

    // --- Fourth page: the nutrients --------------------------------------------------------
    if (page_break("dwele")) {
        page_title(false);
        date_row(false);
        oword.MoveDown(5, 100);
        oword.ParagraphFormat().Alignment = 1;
        oword.TypeParagraph();
        oword.Font().Size = 12;
        const int header = scheme_header("项目名称", "单位", "", "");
        run.progress(production_sheet::filling_nutrients, m_rowcount);
        data_rows(*mcw, false, true);
        header_rule(header);
    }

    run.finish(document);
}

}  // namespace app
