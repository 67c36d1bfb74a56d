#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The in-memory model of a Word document: body paragraphs with formatted runs and page breaks,
// and tables of rows and cells (each cell holding paragraphs) with borders and shading. The
// automation objects (word.h) edit it; docx.h loads it from and saves it as WordprocessingML.
//
// Thread contract: plain data, owned by one document on the UI thread.

namespace office::word {

// Word's colour indexes (wdColorIndex) as the exports pass them: 0 automatic, 1 black, 2 blue,
// 3 turquoise, 4 bright green, 5 pink, 6 red, 7 yellow, 8 white, 9 dark blue, 10 teal,
// 11 green, 12 violet, 13 dark red, 14 dark yellow, 15 grey 50 %, 16 grey 25 %.
// The RGB text ("FF0000") of an index, "" for 0 or an unknown index.
std::string color_index_hex(int color_index);
// The index of an RGB text, 0 when it is none of the indexes' colours.
int color_index_of_hex(std::string_view hex);

// Character formatting of a run. The three font names are the run's font for Latin text
// (`ascii`), for other non-East-Asian text (`other`, hAnsi in the file) and for Chinese text
// (`east_asia`).
struct RunFormat {
    std::string ascii = "Times New Roman";
    std::string other = "Times New Roman";
    std::string east_asia = "宋体";
    bool bold = false;
    double size = 10.5;  // points
    int color_index = 0;
    friend bool operator==(const RunFormat&, const RunFormat&) = default;
};

struct Run {
    std::string text;  // UTF-8; '\t' is a tab
    RunFormat format;
};

// Paragraph alignment as Word numbers it (wdAlignParagraph*).
enum class Alignment { Left = 0, Center = 1, Right = 2, Justify = 3 };

struct Paragraph {
    std::uint64_t id = 0;  // unique within its document; ranges follow paragraphs by it
    std::vector<Run> runs;
    Alignment alignment = Alignment::Left;
    RunFormat mark;  // the paragraph mark's format: what text typed into it empty takes
    bool page_break_before = false;

    std::string text() const;
    std::size_t length() const;  // bytes of text()
    // The format of the text just before byte `offset` (the mark's when there is none).
    RunFormat format_at(std::size_t offset) const;
    // Inserts text at a byte offset with a format, merging with equal neighbours.
    void insert(std::size_t offset, const std::string& text, const RunFormat& format);
    // Removes bytes [from, to).
    void erase(std::size_t from, std::size_t to);
    // The part from `offset` on, moved out into a new paragraph (same alignment and mark).
    Paragraph split_off(std::size_t offset);
    // Applies `change` to the format of bytes [from, to), splitting runs as needed.
    template <class F>
    void format_range(std::size_t from, std::size_t to, F change);
    void merge_runs();
};

// Line style of a cell edge (wdLineStyle): 0 none, 1 single line.
struct CellBorders {
    int top = 1, left = 1, bottom = 1, right = 1;
    friend bool operator==(const CellBorders&, const CellBorders&) = default;
};

struct Cell {
    std::vector<Paragraph> paragraphs;  // never empty
    int width = 1440;                   // twentieths of a point
    CellBorders borders;
    int shading = 0;  // background colour index, 0 none
    // The cell's text, paragraphs joined by '\n'.
    std::string text() const;
};

struct Row {
    std::vector<Cell> cells;  // never empty
    // A heading row: repeated at the top of every page the table runs onto. Only a run of rows
    // from the table's first is one.
    bool heading = false;
};

struct Table {
    std::vector<Row> rows;  // never empty
};

using Block = std::variant<Paragraph, Table>;

// The whole document body plus what the model keeps of the rest of the file.
struct DocumentModel {
    std::vector<Block> body;  // always ends with a paragraph
    std::string section_xml;  // the body's <w:sectPr> as read (page size and margins)
    std::uint64_t next_id = 1;
    int text_width = 8306;  // twentieths of a point between the page margins (A4)

    Paragraph new_paragraph(Alignment alignment = Alignment::Left, RunFormat mark = {});
    std::size_t table_count() const;
    // Body index of the n-th table (1-based); npos when there are fewer.
    std::size_t table_block(std::size_t n) const;
    Table* table(std::size_t n);  // 1-based; nullptr when absent
    // Makes sure the body ends with a paragraph (a document never ends with a table).
    void ensure_final_paragraph();
    // The text of the whole body: paragraphs end with '\n', cells with '\t', rows with '\n'.
    std::string text() const;
};

template <class F>
void Paragraph::format_range(std::size_t from, std::size_t to, F change) {
    std::vector<Run> out;
    std::size_t pos = 0;
    for (Run& r : runs) {
        const std::size_t b = pos, e = pos + r.text.size();
        pos = e;
        const std::size_t lo = std::max(b, from), hi = std::min(e, to);
        if (lo >= hi) {
            out.push_back(std::move(r));
            continue;
        }
        if (lo > b) out.push_back(Run{r.text.substr(0, lo - b), r.format});
        Run mid{r.text.substr(lo - b, hi - lo), r.format};
        change(mid.format);
        out.push_back(std::move(mid));
        if (hi < e) out.push_back(Run{r.text.substr(hi - b), r.format});
    }
    runs = std::move(out);
    merge_runs();
}

}  // namespace office::word
