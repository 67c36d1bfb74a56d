#include "sheetreport/production_sheet_export_basics.h"

#include <algorithm>

#include "common/export/number_texts.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

namespace app::production_sheet {

SchemeLabelParts split_scheme_label(std::string_view label) {
    const std::size_t crlf = label.find("\r\n");
    if (crlf == std::string_view::npos) return {std::string(label), std::string()};
    return {std::string(label.substr(0, crlf)), std::string(label.substr(crlf + 2))};
}

rt::Value SchemeList::number_part(long k) const {
    if (k < 1 || static_cast<std::size_t>(k) > entries_.size())
        return rt::Value::null(rt::Kind::String);
    return rt::Value(entries_[static_cast<std::size_t>(k - 1)].number);
}

rt::Value SchemeList::name_part(long k) const {
    if (k < 1 || static_cast<std::size_t>(k) > entries_.size())
        return rt::Value::null(rt::Kind::String);
    return rt::Value(entries_[static_cast<std::size_t>(k - 1)].name);
}

SchemeList read_scheme_list(dw::Grid& dwinstance) {
    std::vector<std::string> labels;
    for (const char* name : {"dwme", "dwme_tick", "dwme2", "dwme2_tick"}) {
        for (const rt::Value& v : dwinstance.nested_report(name).crosstab_column_values())
            if (!v.is_null()) labels.push_back(v.as_string());
    }
    // The database's order of the labels: byte by byte.
    std::sort(labels.begin(), labels.end());
    labels.erase(std::unique(labels.begin(), labels.end()), labels.end());
    std::vector<SchemeLabelParts> entries;
    entries.reserve(labels.size());
    for (const std::string& l : labels) entries.push_back(split_scheme_label(l));
    return SchemeList(std::move(entries));
}

rt::Value report_date_text(dw::Grid& dwinstance) {
    const std::string text = dwinstance.ObjectProperty("moddate", "text");
    if (text == "!") throw rt::RuntimeError("报表中没有日期文本 moddate");
    return rt::Value(text == "?" ? std::string() : text);
}

rt::Value row_name(const rt::Value& label) {
    if (label.is_null()) return rt::Value::null(rt::Kind::String);
    const std::string& s = label.as_string();
    std::size_t at = 0;
    for (int n = 0; n < 2 && at < s.size(); ++n) at += rt::decode_utf8(s, at).len;
    return rt::Value(s.substr(at));
}

rt::Value price_text(const rt::Value& price) {
    return exporting::dash_for_zero(exporting::text_of(price, "0.00"));
}

rt::Value amount_text(const rt::Value& amount) {
    return exporting::dash_for_zero(exporting::text_of(amount, "0.##"));
}

rt::Value number_or_null(const dw::Grid& report, long row, int column) {
    if (row > report.RowCount()) return rt::Value::null(rt::Kind::Decimal);
    return report.GetItemNumber(row, column);
}

}  // namespace app::production_sheet
