#pragma once

// What the production sheet report's Excel export (savexlsfile, production_sheet_xls.cpp) and
// template Word export (savedocfile, production_sheet_doc.cpp) share: the scheme list with the two
// parts of each scheme label, the report date text, the nested reports they read, the row name,
// price and amount texts, the progress texts and the two export kinds.

#include <string>
#include <string_view>
#include <vector>

#include "common/export/export_run.h"
#include "platform/grid/engine/datastore.h"
#include "platform/grid/engine/datawindow.h"
#include "platform/runtime/value.h"

namespace app::production_sheet {

// The two parts of a scheme label ("  7 \r\nA"): the text before its first CR LF (the scheme
// number padded to four characters) and the text after it (the scheme's name). A label without
// CR LF is all number part, with an empty name part.
struct SchemeLabelParts {
    std::string number;
    std::string name;
};
SchemeLabelParts split_scheme_label(std::string_view label);

// The report's schemes in the order of its scheme columns: entry k (from 1) belongs to column
// k + 2 of every nested report. Reading an entry past the end gives a null text.
class SchemeList {
  public:
    SchemeList() = default;
    explicit SchemeList(std::vector<SchemeLabelParts> entries) : entries_(std::move(entries)) {}

    rt::Value number_part(long k) const;  // `pcode`[k]
    rt::Value name_part(long k) const;    // `pprj`[k]
    std::size_t size() const { return entries_.size(); }

  private:
    std::vector<SchemeLabelParts> entries_;
};

// The scheme list of the report as it was retrieved: the distinct scheme labels that head the
// scheme columns of the material reports (dwme, dwme_tick, dwme2, dwme2_tick), in ascending
// order. Taken from the report itself, not from the work table, so that the names always stand
// over their own figures, even after the work tables have been filled again for another report.
SchemeList read_scheme_list(dw::Grid& dwinstance);

// The report date text: the Text of the composite report's text object moddate, unchanged;
// rt::RuntimeError when the report has no such object.
rt::Value report_date_text(dw::Grid& dwinstance);

// A row label of a nested report (the work table's labelname: a two-digit sort prefix, then the
// name) without its first two characters. Null stays null.
rt::Value row_name(const rt::Value& label);

// A price as "0.00", "-" when that shows zero. Null gives null, which the writer passes on.
rt::Value price_text(const rt::Value& price);

// An amount as "0.##" (12 -> "12.", 3.456 -> "3.46"), "-" when that shows zero. Null gives
// null: nothing is written for it.
rt::Value amount_text(const rt::Value& amount);

// The number at (row, column) of a nested report, or null when the report has no such row
// (the minor-ingredient total of a report without rows).
rt::Value number_or_null(const dw::Grid& report, long row, int column);

// st_title of the progress window while each section's main rows are written.
inline constexpr std::string_view filling_materials = "正在填写原料数据";
inline constexpr std::string_view filling_items = "正在填写品名数据";
inline constexpr std::string_view filling_nutrients = "正在填写营养素数据";

// The Excel export: the template workbook kind with this report's own message, and st_title
// and st_sum set for a section without rows too (its nutrient sheet skips them itself).
inline constexpr exporting::ExportKind excel_export_kind = [] {
    exporting::ExportKind kind = exporting::excel_from_template;
    kind.not_installed = "您的计算机上没有安装excel，不能生成xls文件！";
    kind.progress_only_with_rows = false;
    return kind;
}();

// The template Word export: Word stays hidden while the document is filled.
inline constexpr exporting::ExportKind word_export_kind = [] {
    exporting::ExportKind kind = exporting::word_from_template;
    kind.visible_while_filling = false;
    return kind;
}();

}  // namespace app::production_sheet
