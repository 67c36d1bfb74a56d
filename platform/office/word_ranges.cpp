#include "platform/office/table_fit.h"
#include "platform/office/word_internal.h"

namespace office::word {

using namespace detail;

// --- Ranges --------------------------------------------------------------------------------

std::string Range::Text() const {
    const std::size_t a = doc_->block_of(span_->first_id), b = doc_->block_of(span_->last_id);
    if (a == std::string::npos || b == std::string::npos) return "";
    std::string t;
    for (std::size_t i = a; i <= b; ++i)
        if (const auto* p = std::get_if<Paragraph>(&doc_->model().body[i])) t += p->text() + "\n";
    return t;
}

TableRef Range::ConvertToTable(int separator, int rows, int columns) {
    if (separator != wd::SeparateByTabs) fail("ConvertToTable: 只支持以制表符分隔 (1)");
    if (rows < 0 || columns < 0 || columns > 63) fail("ConvertToTable: 行数或列数无效");
    DocumentModel& m = doc_->model();
    auto& body = m.body;
    const std::size_t first = doc_->block_of(span_->first_id);
    std::size_t last = doc_->block_of(span_->last_id);
    if (first == std::string::npos || last == std::string::npos || last < first)
        fail("ConvertToTable: 区域已不在文档中");
    for (std::size_t i = first; i <= last; ++i)
        if (!std::holds_alternative<Paragraph>(body[i])) fail("ConvertToTable: 区域中已有表格");

    // The document's empty closing paragraph stays after the table.
    std::size_t conv_last = last;
    bool keep_closing = false;
    if (last == body.size() - 1 && std::get<Paragraph>(body[last]).length() == 0) {
        keep_closing = true;
        if (last > first) --conv_last;
    }

    // Lines -> cells, each cell a paragraph keeping the runs' formats.
    std::vector<std::vector<Paragraph>> lines;
    for (std::size_t i = first; i <= conv_last; ++i) {
        const Paragraph& src = std::get<Paragraph>(body[i]);
        std::vector<Paragraph> cells;
        Paragraph cur = m.new_paragraph(src.alignment, src.format_at(0));
        for (const Run& r : src.runs) {
            std::size_t a = 0;
            while (true) {
                const std::size_t t = r.text.find('\t', a);
                const std::string part =
                    r.text.substr(a, t == std::string::npos ? std::string::npos : t - a);
                if (!part.empty()) cur.runs.push_back(Run{part, r.format});
                if (t == std::string::npos) break;
                cur.merge_runs();
                cells.push_back(std::move(cur));
                cur = m.new_paragraph(src.alignment, r.format);
                a = t + 1;
            }
        }
        cur.merge_runs();
        cells.push_back(std::move(cur));
        // A page break before the line stays with the table's first cell.
        cells.front().page_break_before = src.page_break_before;
        lines.push_back(std::move(cells));
    }
    std::size_t ncols = static_cast<std::size_t>(columns);
    if (ncols == 0)
        for (const auto& l : lines) ncols = std::max(ncols, l.size());

    std::vector<Row> new_rows;
    for (auto& l : lines) {
        for (std::size_t at = 0; at < l.size(); at += ncols) {
            Row row;
            for (std::size_t c = 0; c < ncols; ++c) {
                Cell cell;
                if (at + c < l.size()) {
                    cell.paragraphs.push_back(std::move(l[at + c]));
                } else {
                    const Paragraph& like = l.back();
                    cell.paragraphs.push_back(m.new_paragraph(like.alignment, like.mark));
                }
                row.cells.push_back(std::move(cell));
            }
            new_rows.push_back(std::move(row));
        }
    }
    (void)rows;  // the text decides the rows

    // Where the selection was, to put it back afterwards.
    Selection& sel = doc_->Selection();
    const Position sp = sel.cells_mode_ ? Position{sel.cells_block_, 0, 0, 0, 0, false} : sel.active_;
    const bool sel_inside = sp.block >= first && sp.block <= last && !sel.cells_mode_;

    const bool join = first > 0 && std::holds_alternative<Table>(body[first - 1]);
    const std::size_t removed = conv_last - first + 1;
    const bool whole_doc_end = conv_last == body.size() - 1;
    std::size_t table_block;
    Paragraph closing_like = std::get<Paragraph>(body[conv_last]);
    body.erase(body.begin() + static_cast<std::ptrdiff_t>(first),
               body.begin() + static_cast<std::ptrdiff_t>(conv_last) + 1);
    if (join) {
        table_block = first - 1;
        Table& t = std::get<Table>(body[table_block]);
        t.rows.insert(t.rows.end(), new_rows.begin(), new_rows.end());
    } else {
        Table t;
        t.rows = std::move(new_rows);
        body.insert(body.begin() + static_cast<std::ptrdiff_t>(first), Block(std::move(t)));
        table_block = first;
    }
    Table& made = std::get<Table>(body[table_block]);
    fit_to_content(made, m.text_width);
    const std::uint64_t made_id = made.rows.front().cells.front().paragraphs.front().id;
    if (whole_doc_end && !keep_closing)
        body.emplace_back(
            m.new_paragraph(closing_like.alignment, closing_like.format_at(closing_like.length())));
    m.ensure_final_paragraph();

    const std::size_t after = table_block + 1;
    if (sel_inside || (sel.cells_mode_ && sel.cells_block_ >= first && sel.cells_block_ <= last)) {
        sel.set_caret(Position{after, -1, -1, 0, 0, false});
    } else if (sp.block > last) {
        Position np = sel.active_;
        const std::size_t shift_down = removed - (join ? 0 : 1);
        np.block = sp.block - shift_down;
        if (sel.cells_mode_) {
            auto cells = sel.cells_;
            sel.select_cells(sel.cells_block_ - shift_down, std::move(cells));
        } else {
            Position na = sel.anchor_;
            na.block = np.block;
            sel.anchor_ = na;
            sel.active_ = np;
        }
    }
    return TableRef(*doc_, made_id);
}

TableRef Range::ConvertToTable(int separator, int rows, int columns, int initial_column_width,
                               int format, int apply_borders, int apply_shading, int apply_font,
                               int apply_color, int apply_heading_rows, int apply_last_row,
                               int apply_first_column, int apply_last_column) {
    if (initial_column_width < 0) fail("ConvertToTable: 列宽无效");
    // Table format, shading, font, colour and the special rows and columns are accepted and not
    // modelled: the table keeps the look the short form gives it.
    (void)format, (void)apply_shading, (void)apply_font, (void)apply_color,
        (void)apply_heading_rows, (void)apply_last_row, (void)apply_first_column,
        (void)apply_last_column;
    TableRef made = ConvertToTable(separator, rows, columns);
    if (apply_borders != 0 && initial_column_width == 0) return made;
    Table* t = doc_->table_of(made.id());
    for (Row& r : t->rows) {
        for (Cell& c : r.cells) {
            if (apply_borders == 0) c.borders = CellBorders{0, 0, 0, 0};
            if (initial_column_width > 0) c.width = initial_column_width * 20;
        }
    }
    return made;
}

RowsRef::RowsRef(Document& doc, std::uint64_t table_id)
    : HeadingFormat(
          [&doc, table_id](const bool& v) {
              Table* t = doc.table_of(table_id);
              if (t == nullptr) fail("Rows.HeadingFormat: 表格已不在文档中");
              for (Row& r : t->rows) r.heading = v;
          },
          [&doc, table_id] {
              Table* t = doc.table_of(table_id);
              if (t == nullptr) fail("Rows.HeadingFormat: 表格已不在文档中");
              return t->rows.front().heading;
          }) {}

RowsRef TableRef::Rows() const {
    if (doc_->table_of(id_) == nullptr) fail("Table.Rows: 表格已不在文档中");
    return RowsRef(*doc_, id_);
}

Range ParagraphRef::Range() const {
    return word::Range(*doc_, doc_->make_span(id_, id_));
}

ParagraphRef ParagraphsRef::Last() const {
    doc_->model().ensure_final_paragraph();
    return ParagraphRef(*doc_, std::get<Paragraph>(doc_->model().body.back()).id);
}

long ParagraphsRef::Count() const {
    long n = 0;
    for (const Block& b : doc_->model().body) {
        if (std::holds_alternative<Paragraph>(b)) {
            ++n;
            continue;
        }
        for (const Row& r : std::get<Table>(b).rows)
            for (const Cell& c : r.cells) n += static_cast<long>(c.paragraphs.size());
    }
    return n;
}

}  // namespace office::word
