#pragma once

// What the report exports' tests of more rows than a 16-bit counter holds share: the number of
// rows, what a saved file holds, reading a Word document back and the progress window's count.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/office/docx.h"
#include "platform/office/excel.h"
#include "tests/support/report_exports.h"

namespace app::testing {

// Two rows beyond the largest 16-bit count.
inline constexpr long kMany = 32770;

// What a saved file holds: the texts of the first and the last row, the number of rows and the
// texts of the line below them (totals or summary). Plain data.
struct ManyRowsFound {
    std::vector<std::string> first, last;
    size_t rows = 0;
    std::vector<std::string> below;
};

// An export of `Report` and how its file is read back. Plain data.
template <class Report>
struct ManyRowsExport {
    const char* name;
    const char* file;
    const char* progress_title;
    std::function<int(Report&, const std::string&)> save;
    std::function<ManyRowsFound(const std::string& path)> read;
};

inline office::word::DocumentModel saved_word_document(const std::string& path) {
    return office::word::load_docx(office::Package::open(path));
}

// `count` cells of a row from cell `from` (0 first).
inline std::vector<std::string> cells_of(const std::vector<std::string>& row, size_t from,
                                         size_t count) {
    from = std::min(from, row.size());
    return {row.begin() + static_cast<long>(from),
            row.begin() + static_cast<long>(std::min(row.size(), from + count))};
}

// A Word document built from tables: the rows after the heading row, the last line below them
// (`below_count` of its cells from `below_from`).
inline ManyRowsFound found_in_table_built(const std::string& path, size_t below_from,
                                          size_t below_count) {
    auto m = saved_word_document(path);
    const auto d = test_support::read_table_built(m);
    if (d.rows.size() < 3) return {};
    return {d.rows[1], d.rows[d.rows.size() - 2], d.rows.size() - 2,
            cells_of(d.rows.back(), below_from, below_count)};
}

// A Word document from a template: the rows of its second table after the heading (the first
// of them `first_cells` cells), its last row below them.
inline ManyRowsFound found_in_template_table(const std::string& path, size_t first_cells,
                                             size_t below_from, size_t below_count) {
    auto m = saved_word_document(path);
    const auto table = test_support::table_rows(*m.table(2));
    if (table.size() < 3) return {};
    return {cells_of(table[1], 0, first_cells), table[table.size() - 2], table.size() - 2,
            cells_of(table.back(), below_from, below_count)};
}

// A workbook: the rows from `first_row` on whose column 2 `is_row` takes, cells `from` to `to`
// of each, and cells `below_from` to `below_to` of the row below the last.
inline ManyRowsFound found_in_workbook(const std::string& path, int first_row, int from, int to,
                                       const std::function<bool(const std::string&)>& is_row,
                                       int below_from, int below_to) {
    const auto book = office::excel::load_workbook_file(path);
    const auto& s = book->worksheet(1);
    auto cells = [&](int r, int a, int b) {
        std::vector<std::string> out;
        for (int c = a; c <= b; ++c) out.push_back(s.text(r, c));
        return out;
    };
    ManyRowsFound found;
    int r = first_row;
    for (; is_row(s.text(r, 2)); ++r) ++found.rows;
    found.first = cells(first_row, from, to);
    found.last = cells(r - 1, from, to);
    found.below = cells(r, below_from, below_to);
    return found;
}

// The progress window showed "open", its title, the count of kMany rows, every row's number
// (the 16-bit limit passed) and "close".
inline void expect_progress_to_the_end(const std::vector<std::string>& texts,
                                       const std::string& title) {
    ASSERT_EQ(texts.size(), static_cast<size_t>(kMany) + 4);
    EXPECT_EQ(texts[1], "st_title=" + title);
    EXPECT_EQ(texts[2], "st_sum=" + std::to_string(kMany));
    EXPECT_EQ(texts[3 + 32767], "st_fin=32768");
    EXPECT_EQ(texts[texts.size() - 2], "st_fin=" + std::to_string(kMany));
    EXPECT_EQ(texts.back(), "close");
}

}  // namespace app::testing
