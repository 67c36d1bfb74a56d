// The purchase report's export walk over its two nested reports.

#include "reports/purchase_walk.h"

#include <cassert>
#include <optional>
#include <string>

#include "common/export/number_texts.h"
#include "common/export/tab_table.h"
#include "platform/runtime/error.h"

namespace app::purchase {

namespace {

using exporting::one_line_text;
using exporting::plain_text;
using exporting::text_of;

const rt::Value kEmpty = rt::Value::null(rt::Kind::String);

// A field's value: its text, empty when the report holds none.
rt::Value text(const rt::Value& v) {
    return rt::Value(one_line_text(v));
}

// A code read as a number, cut to a whole number; nothing for a null code.
std::optional<int64_t> whole_code(const rt::Value& code) {
    if (code.is_null()) return std::nullopt;
    return code.as_long();
}

}  // namespace

std::span<const Line> Section::at_row(long row) const {
    assert(row >= 1 && row <= rows_);
    const std::size_t first = first_line_[static_cast<std::size_t>(row - 1)];
    const std::size_t end = first_line_[static_cast<std::size_t>(row)];
    return std::span<const Line>(lines_).subspan(first, end - first);
}

std::span<const Line> Section::closing() const {
    if (rows_ == 0) return {};
    const std::size_t first = first_line_[static_cast<std::size_t>(rows_)];
    return std::span<const Line>(lines_).subspan(first);
}

// Fills a Section row by row.
class SectionBuilder {
  public:
    SectionBuilder(Section& s, long rows) : s_(s) {
        s_.rows_ = rows;
        s_.lines_.clear();
        s_.first_line_.assign(1, 0);
        s_.first_line_.reserve(static_cast<std::size_t>(rows) + 1);
    }
    // The lines added from now on are made at the next row (after the last row: closing).
    void next_row() { s_.first_line_.push_back(s_.lines_.size()); }
    long add(LineKind kind, long row, long group, rt::Value code, std::vector<rt::Value> fields) {
        const long number = static_cast<long>(s_.lines_.size()) + 1;
        s_.lines_.push_back(Line{kind, number, row, group, std::move(code), std::move(fields)});
        return number;
    }

  private:
    Section& s_;
};

namespace {

void walk_summary(const dw::Grid& cwx, Section& out) {
    const long n = cwx.RowCount();
    SectionBuilder b(out, n);
    if (n == 0) return;
    // The code of the row written last; nothing before the first row and after a null code.
    std::optional<int64_t> mcode;
    for (long i = 1; i <= n; ++i) {
        const rt::Value x = cwx.GetItemNumber(i, "material_code");
        const bool repeat = mcode && !x.is_null() && x.as_double() == static_cast<double>(*mcode);
        if (!repeat) {
            mcode = whole_code(x);
            b.add(LineKind::Summary, i, 0, x,
                  {text(cwx.GetItemString(i, "material_table_material_ecode")),
                   text(cwx.GetItemString(i, "material_name")),
                   text(text_of(cwx.GetItemNumber(i, "gpval"), "0.00")),
                   text(text_of(cwx.GetItemNumber(i, "gprice"), "0.00")),
                   text(text_of(cwx.GetItemNumber(i, "fvalgrpx"), "0.####"))});
        }
        b.next_row();
    }
    b.add(LineKind::SummaryTotal, 1, 0, kEmpty,
          {kEmpty, rt::Value("总计"), text(text_of(cwx.GetItemNumber(1, "spgval"), "0.00")),
           text(text_of(cwx.GetItemNumber(1, "sgprice"), "0.00")),
           text(text_of(cwx.GetItemNumber(1, "sfvalgrpx"), "0.####"))});
}

void walk_detail(const dw::Grid& cwy, Section& out, std::vector<long>& subtotal_lines) {
    const long n = cwy.RowCount();
    SectionBuilder b(out, n);
    subtotal_lines.clear();
    if (n == 0) return;
    const rt::Value no_code = rt::Value::null(rt::Kind::Long);
    // The two subtotal lines of group `group`, whose last row is r.
    auto subtotals = [&](long r, long group) {
        subtotal_lines.push_back(b.add(
            LineKind::FirstSubtotal, r, group, no_code,
            {kEmpty, rt::Value("购入量(吨)"), text(text_of(cwy.GetItemNumber(r, "gpval"), "0.00")),
             rt::Value("购入费用"), text(text_of(cwy.GetItemNumber(r, "gprice"), "0.00"))}));
        b.add(LineKind::SecondSubtotal, r, group, no_code,
              {kEmpty, rt::Value("库存量(吨)"),
               text(plain_text(cwy.GetItemNumber(r, "material_table_material_fval")))});
    };

    std::optional<int64_t> code1;  // the code of the current group
    long k = 0;                    // the current group
    for (long i = 1; i <= n; ++i) {
        const std::optional<int64_t> code2 = whole_code(cwy.GetItemNumber(i, "material_code"));
        const bool same_group = i > 1 && code1 && code2 && *code1 == *code2;
        if (!same_group) {
            if (i > 1) subtotals(i - 1, k);
            code1 = code2;
            ++k;
        }
        const rt::Value code = code2 ? rt::Value(*code2) : no_code;
        b.add(LineKind::Detail, i, k, code,
              {same_group ? kEmpty : text(cwy.GetItemString(i, "material_table_material_ecode")),
               same_group ? kEmpty : text(cwy.GetItemString(i, "material_name")),
               text(text_of(cwy.GetItemNumber(i, "material_val"), "0.00")),
               text(cwy.GetItemString(i, "material_unit")),
               text(text_of(cwy.GetItemNumber(i, "material_price"), "0.00")),
               text(text_of(cwy.GetItemDate(i, "material_date"), "yyyy-mm-dd"))});
        b.next_row();
    }
    subtotals(n, k);
    b.add(LineKind::GrandTotal, 1, 0, no_code,
          {kEmpty, rt::Value("总购入量(吨)"), text(text_of(cwy.GetItemNumber(1, "spgval"), "0.00")),
           rt::Value("总购入费用"), text(text_of(cwy.GetItemNumber(1, "sgprice"), "0.00"))});
}

}  // namespace

Walk walk_purchases(const dw::Grid& cwx, const dw::Grid& cwy) {
    Walk w;
    walk_summary(cwx, w.summary);
    walk_detail(cwy, w.detail, w.subtotal_lines);
    return w;
}

}  // namespace app::purchase
