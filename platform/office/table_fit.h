#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/office/word_model.h"

// Column widths for tables made from text: each column as wide as its content needs, within the
// width between the page margins, as an office suite fits a table to its content and then to
// the window. All widths are in twentieths of a point.
//
// Text is measured without a font rasteriser: Latin text (the printable ASCII characters) with
// the advance widths of the Latin faces the documents name (Arial and Times New Roman, which
// the metric-compatible Liberation Sans and Liberation Serif stand in for, regular and bold);
// every other character as one em, which is exact for Chinese characters and full-width
// punctuation in the Song and Kai faces and wide enough for what else turns up. A change
// between Chinese and Latin text counts a quarter em more, for the space a word processor may
// put between them.
//
// Line breaks: a line may break at a blank and before or after a Chinese character, but not
// before closing punctuation (，。：、）and the like) nor after opening punctuation (（ and the
// like); it never breaks inside a run of Latin letters, digits and signs, so a number, a date
// or a Latin word stays on one line.
//
// Thread contract: free functions without shared state.

namespace office::word {

// What a cell's text needs: `least` the widest piece no line break may split, `whole` the
// widest paragraph set on one line.
struct ContentWidth {
    int least = 0;
    int whole = 0;
    friend bool operator==(const ContentWidth&, const ContentWidth&) = default;
};

// The width of `text` (UTF-8) set in `format`, on one line.
int text_width(std::string_view text, const RunFormat& format);

// The content widths of a paragraph's runs and of a cell's paragraphs.
ContentWidth content_width(const Paragraph& paragraph);
ContentWidth content_width(const Cell& cell);

// What a cell adds to its text: its left and right margins (cell_margin each, written into
// the document's tables) and room for the borders and for rounding in the office suite.
inline constexpr int cell_margin = 108;
inline constexpr int cell_padding = 2 * cell_margin + 40;

// The widths of columns whose content needs `columns` (padding not included) in `available`:
// - everything fits on one line: each column its whole width plus a share of the rest, in
//   proportion to that width, so that the columns fill `available`;
// - it does not: the widest columns give way first, down to a common width, none narrower
//   than its least width, so that the columns fill `available`;
// - not even the least widths fit: each column its least width (the table is wider than
//   `available`, and no number breaks).
// Linear in the number of columns (times a bounded search).
std::vector<int> fit_columns(std::span<const ContentWidth> columns, int available);

// Gives the cells of `table` the widths fit_columns finds for their content. Rows of the same
// number of cells share their columns; rows of a different number are fitted among themselves.
// Heading rows break their lines first: while the other rows can stay on one line, only the
// headings give way, each no narrower than its column's rows.
// Linear in the table's cells and their text.
void fit_to_content(Table& table, int available);

}  // namespace office::word
