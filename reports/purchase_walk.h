#pragma once

// The purchase report's export walk: the lines every export of w_invent_matall writes of the
// purchase summary (nested report cwx) and of the purchase detail (cwy), in their order. The
// exports differ only in where they put the lines.

#include <span>
#include <string_view>
#include <vector>

#include "platform/grid/engine/datastore.h"
#include "platform/runtime/value.h"

namespace app::purchase {

enum class LineKind {
    Summary,         // one raw material of the summary
    SummaryTotal,    // the summary's total line
    Detail,          // one purchase record
    FirstSubtotal,   // a material group's purchased quantity and cost
    SecondSubtotal,  // a material group's stock
    GrandTotal,      // the detail's total quantity and cost
};

// One line: its fields left to right as the report's tables name them (five for the summary,
// up to six for the detail; a subtotal or total line has only the fields up to its last value).
// A value is its text under the column's pattern, empty text when the report holds none, with
// every TAB, CR and LF made a blank, so that each field stays one cell of one line. A field that
// the layout leaves empty (the code and name of a record after its group's first, the first
// field of a subtotal or total line) is null, so an export can leave its cell as the template
// has it.
// Thread contract: a plain value type.
struct Line {
    LineKind kind;
    long number;  // 1, 2, ... among the lines of its section
    long row;     // the report row the values are read at (row 1 for a total line)
    long group;   // the material group of a detail or subtotal line (1, 2, ...); 0 in the summary
    // The raw material's numeric code: as the report holds it on a summary line, cut to a whole
    // number on a detail line (the group's code); null when the report holds none or on a
    // subtotal or total line.
    rt::Value code;
    std::vector<rt::Value> fields;
};

// The lines of one nested report, each made while a report row is visited (so that an export
// can show the row it is at before it writes the row's lines).
// Thread contract: a plain value type.
class Section {
  public:
    long rows() const { return rows_; }
    const std::vector<Line>& lines() const { return lines_; }
    // The lines made at report row `row` (1 to rows()); the lines made after the last row
    // (totals, the last group's subtotal lines) are closing().
    std::span<const Line> at_row(long row) const;
    std::span<const Line> closing() const;

  private:
    friend class SectionBuilder;
    long rows_ = 0;
    std::vector<Line> lines_;
    std::vector<std::size_t> first_line_;  // index of the first line of row r at r - 1
};

// The two sections. An empty nested report gives an empty section: nothing is read of it, not
// even its totals.
// Thread contract: a plain value type.
struct Walk {
    Section summary, detail;
    // The number of each material group's first subtotal line; the second follows it.
    std::vector<long> subtotal_lines;
};

// The walk over the purchase summary `cwx` and the purchase detail `cwy`.
//
// Summary: every row makes a summary line except a row whose code equals the code of the row
// just before it (compared as numbers, the remembered code cut to a whole number; a null code
// equals nothing and leaves nothing to compare the next row with; the first row is always
// written); then the total line, with the totals read at row 1.
//
// Detail: consecutive rows of one code (cut to a whole number, all 64 bits kept) are a material
// group; the first row always opens the first group, and a null code equals nothing, so such a
// row after the first opens a group and so does the row after it. Each group gives its record
// lines (code text and name on the first only) and then its two subtotal lines with the values
// of its last row; the grand-total line closes the section with the totals of row 1.
Walk walk_purchases(const dw::Grid& cwx, const dw::Grid& cwy);

// Goes through a section as the exports write it: `on_row(i)` as report row i begins (the
// progress window's row number), then `on_line(line)` for each line made at that row, and after
// the last row `on_line` for the closing lines.
template <class OnRow, class OnLine>
void for_each_line(const Section& section, OnRow&& on_row, OnLine&& on_line) {
    for (long i = 1; i <= section.rows(); ++i) {
        on_row(i);
        for (const Line& line : section.at_row(i)) on_line(line);
    }
    for (const Line& line : section.closing()) on_line(line);
}

}  // namespace app::purchase
