#include "platform/office/word.h"

#include <algorithm>
#include <cassert>
#include <filesystem>

#include "platform/office/connect.h"
#include "platform/office/docx.h"
#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"

namespace office {

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw rt::RuntimeError("Word: " + what);
}

std::size_t next_char(const std::string& s, std::size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

std::size_t prev_char(const std::string& s, std::size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

bool is_ascii(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool before(const WordPos& a, const WordPos& b) {
    if (a.para != b.para) return a.para < b.para;
    return a.offset < b.offset;
}

}  // namespace

Clipboard& clipboard() {
    static Clipboard board;
    return board;
}

// --- Property objects ----------------------------------------------------------------------

template <class F>
void Selection::for_each_selected_paragraph(F f) {
    if (cells_mode_) {
        for (Cell* c : selected_cells())
            for (Paragraph& p : c->paragraphs) f(p, 0, p.length());
        return;
    }
    if (active_.end_mark) return;
    WordPos s = anchor_, e = active_;
    if (before(e, s)) std::swap(s, e);
    if (!s.in_table()) {
        Paragraph& p = para(s);
        f(p, s.offset, e.offset);
        return;
    }
    std::vector<Paragraph>& ps = *container(s);
    for (std::size_t i = s.para; i <= e.para && i < ps.size(); ++i) {
        const std::size_t from = i == s.para ? s.offset : 0;
        const std::size_t to = i == e.para ? e.offset : ps[i].length();
        f(ps[i], from, to);
    }
}

template <class F>
void Selection::format_font(F f) {
    for_each_selected_paragraph([&](Paragraph& p, std::size_t from, std::size_t to) {
        p.format_range(from, to, f);
        if (p.length() == 0 || (from == 0 && to >= p.length())) f(p.mark);
    });
    f(typing_);
}

FontRef::FontRef(Selection& sel)
    : Name(
          [&sel](const std::string& v) {
              auto f = [v](RunFormat& r) {
                  r.east_asia = v;
                  if (is_ascii(v)) r.ascii = r.other = v;
              };
              sel.format_font(f);
          },
          [&sel] { return sel.typing_.east_asia; }),
      NameAscii(
          [&sel](const std::string& v) { sel.format_font([v](RunFormat& r) { r.ascii = v; }); },
          [&sel] { return sel.typing_.ascii; }),
      NameOther(
          [&sel](const std::string& v) { sel.format_font([v](RunFormat& r) { r.other = v; }); },
          [&sel] { return sel.typing_.other; }),
      Bold([&sel](const long& v) { sel.format_font([v](RunFormat& r) { r.bold = v != 0; }); },
           [&sel] { return sel.typing_.bold ? 1L : 0L; }),
      ColorIndex(
          [&sel](const long& v) {
              if (v < 0 || v > 16) fail("Font.ColorIndex: 颜色索引 " + std::to_string(v) + " 无效");
              sel.format_font([v](RunFormat& r) { r.color_index = static_cast<int>(v); });
          },
          [&sel] { return static_cast<long>(sel.typing_.color_index); }),
      Size(
          [&sel](const double& v) {
              if (!(v >= 1 && v <= 1638)) fail("Font.Size: 字号无效");
              sel.format_font([v](RunFormat& r) { r.size = v; });
          },
          [&sel] { return sel.typing_.size; }) {}

ParagraphFormatRef::ParagraphFormatRef(Selection& sel)
    : Alignment(
          [&sel](const long& v) {
              if (v < 0 || v > 3)
                  fail("ParagraphFormat.Alignment: 对齐方式 " + std::to_string(v) + " 无效");
              sel.for_each_selected_paragraph([&](Paragraph& p, std::size_t, std::size_t) {
                  p.alignment = static_cast<office::Alignment>(v);
              });
          },
          [&sel] {
              long a = 0;
              sel.for_each_selected_paragraph([&](Paragraph& p, std::size_t, std::size_t) {
                  a = static_cast<long>(p.alignment);
              });
              return a;
          }) {}

BorderRef::BorderRef(Selection& sel, int index)
    : LineStyle(
          [&sel, index](const long& v) {
              if (v < 0 || v > 1) fail("Borders.LineStyle: 线型 " + std::to_string(v) + " 无效");
              const int style = static_cast<int>(v);
              std::vector<Cell*> cells = sel.selected_cells();
              Table* t = sel.table_of(sel.active_);
              const std::size_t block = sel.cells_mode_ ? sel.cells_block_ : sel.active_.block;
              t = &std::get<Table>(sel.model().body[block]);
              std::vector<std::pair<int, int>> where = sel.cells_;
              if (!sel.cells_mode_) where = {{sel.active_.row, sel.active_.cell}};
              for (auto [r, c] : where) {
                  Row& row = t->rows[static_cast<std::size_t>(r)];
                  Cell& cell = row.cells[static_cast<std::size_t>(c)];
                  // An edge is shared with the neighbouring cell: both sides change, so that
                  // no line of the neighbour remains where this one was removed.
                  switch (index) {
                      case wd::BorderTop:
                          cell.borders.top = style;
                          if (r > 0 && static_cast<std::size_t>(c) < t->rows[r - 1].cells.size())
                              t->rows[r - 1].cells[c].borders.bottom = style;
                          break;
                      case wd::BorderBottom:
                          cell.borders.bottom = style;
                          if (static_cast<std::size_t>(r + 1) < t->rows.size() &&
                              static_cast<std::size_t>(c) < t->rows[r + 1].cells.size())
                              t->rows[r + 1].cells[c].borders.top = style;
                          break;
                      case wd::BorderLeft:
                          cell.borders.left = style;
                          if (c > 0) row.cells[c - 1].borders.right = style;
                          break;
                      case wd::BorderRight:
                          cell.borders.right = style;
                          if (static_cast<std::size_t>(c + 1) < row.cells.size())
                              row.cells[c + 1].borders.left = style;
                          break;
                  }
              }
              (void)cells;
          },
          [&sel, index] {
              std::vector<Cell*> cells = sel.selected_cells();
              const CellBorders& b = cells.front()->borders;
              switch (index) {
                  case wd::BorderTop:
                      return static_cast<long>(b.top);
                  case wd::BorderLeft:
                      return static_cast<long>(b.left);
                  case wd::BorderRight:
                      return static_cast<long>(b.right);
                  default:
                      return static_cast<long>(b.bottom);
              }
          }) {
    if (index < wd::BorderRight || index > wd::BorderTop)
        fail("Borders.Item(" + std::to_string(index) + "): 没有这条边框");
    (void)sel.selected_cells();  // outside a table this fails at once
}

BorderRef BordersRef::Item(int index) const {
    return BorderRef(*sel_, index);
}

ShadingRef::ShadingRef(Selection& sel)
    : BackgroundPatternColorIndex(
          [&sel](const long& v) {
              if (v < 0 || v > 16)
                  fail("Shading.BackgroundPatternColorIndex: 颜色索引 " + std::to_string(v) +
                       " 无效");
              for (Cell* c : sel.selected_cells()) c->shading = static_cast<int>(v);
          },
          [&sel] { return static_cast<long>(sel.selected_cells().front()->shading); }) {}

void CellsRef::Split(int rows, int columns) {
    Selection& s = *sel_;
    if (rows != 1) fail("Cells.Split: 只能拆分为一行");
    if (columns < 1 || columns > 63) fail("Cells.Split: 列数 " + std::to_string(columns) + " 无效");
    std::size_t block;
    std::vector<std::pair<int, int>> where;
    if (s.cells_mode_) {
        block = s.cells_block_;
        where = s.cells_;
    } else if (s.active_.in_table() && !s.active_.end_mark) {
        block = s.active_.block;
        where = {{s.active_.row, s.active_.cell}};
    } else {
        fail("Cells.Split: 选定内容不在表格中");
    }
    Table& t = std::get<Table>(s.model().body[block]);
    std::sort(where.begin(), where.end());
    std::vector<std::pair<int, int>> made;
    int shift = 0, last_row = -1;
    for (auto [r, c] : where) {
        if (r != last_row) shift = 0, last_row = r;
        Row& row = t.rows[static_cast<std::size_t>(r)];
        const int real = c + shift;
        Cell& cell = row.cells[static_cast<std::size_t>(real)];
        const int width = std::max(1, cell.width / columns);
        cell.width = width;
        std::vector<Cell> extra;
        for (int k = 1; k < columns; ++k) {
            Cell n;
            n.width = width;
            n.borders = cell.borders;
            n.shading = cell.shading;
            const Paragraph& p0 = cell.paragraphs.front();
            n.paragraphs.push_back(s.model().new_paragraph(p0.alignment, p0.format_at(0)));
            extra.push_back(std::move(n));
        }
        // Inner edges of the split cell keep the cell's outer side styles.
        row.cells.insert(row.cells.begin() + real + 1, extra.begin(), extra.end());
        for (int k = 0; k < columns; ++k) made.emplace_back(r, real + k);
        shift += columns - 1;
    }
    std::sort(made.begin(), made.end());
    s.select_cells(block, std::move(made));
}

// --- Selection -----------------------------------------------------------------------------

Selection::Selection(WordDocument& doc) : doc_(&doc) {}

DocumentModel& Selection::model() const {
    return doc_->model();
}

Paragraph& Selection::para(const WordPos& p) const {
    Block& b = model().body.at(p.block);
    if (!p.in_table()) return std::get<Paragraph>(b);
    Table& t = std::get<Table>(b);
    Row& row = t.rows.at(static_cast<std::size_t>(p.row));
    if (p.end_mark) return row.cells.back().paragraphs.back();
    return row.cells.at(static_cast<std::size_t>(p.cell)).paragraphs.at(p.para);
}

std::vector<Paragraph>* Selection::container(const WordPos& p) const {
    if (!p.in_table() || p.end_mark) return nullptr;
    Table& t = std::get<Table>(model().body.at(p.block));
    return &t.rows.at(static_cast<std::size_t>(p.row))
                .cells.at(static_cast<std::size_t>(p.cell))
                .paragraphs;
}

Table* Selection::table_of(const WordPos& p) const {
    if (!p.in_table()) return nullptr;
    return &std::get<Table>(model().body.at(p.block));
}

Selection::Kind Selection::kind() const {
    if (cells_mode_) return Kind::Cells;
    return anchor_ == active_ ? Kind::Caret : Kind::Text;
}

void Selection::take_typing_format() {
    if (cells_mode_) {
        Table& t = std::get<Table>(model().body.at(cells_block_));
        const Cell& c = t.rows[cells_.front().first].cells[cells_.front().second];
        typing_ = c.paragraphs.front().format_at(0);
        return;
    }
    const WordPos& s = before(active_, anchor_) ? active_ : anchor_;
    if (s.end_mark) {
        typing_ = para(s).mark;
        return;
    }
    const Paragraph& p = para(s);
    // A span takes the format of its first character; a caret the one before it.
    typing_ = (anchor_ == active_) ? p.format_at(s.offset) : p.format_at(s.offset + 1);
}

void Selection::set_caret(const WordPos& pos) {
    cells_mode_ = false;
    cells_.clear();
    anchor_ = active_ = pos;
    take_typing_format();
}

void Selection::select_cells(std::size_t block, std::vector<std::pair<int, int>> cells) {
    assert(!cells.empty());
    cells_mode_ = true;
    cells_block_ = block;
    cells_ = std::move(cells);
    anchor_ = active_ = WordPos{block, cells_.front().first, cells_.front().second, 0, 0, false};
    take_typing_format();
}

void Selection::select_cell(std::size_t block, int row, int cell) {
    Table& t = std::get<Table>(model().body.at(block));
    const Cell& c = t.rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(cell)];
    cells_mode_ = false;
    cells_.clear();
    anchor_ = WordPos{block, row, cell, 0, 0, false};
    active_ =
        WordPos{block, row, cell, c.paragraphs.size() - 1, c.paragraphs.back().length(), false};
    take_typing_format();
}

std::vector<Cell*> Selection::selected_cells() {
    std::vector<Cell*> out;
    if (cells_mode_) {
        Table& t = std::get<Table>(model().body.at(cells_block_));
        for (auto [r, c] : cells_) out.push_back(&t.rows[r].cells[c]);
        return out;
    }
    if (!active_.in_table()) fail("选定内容不在表格中");
    Table& t = std::get<Table>(model().body.at(active_.block));
    Row& row = t.rows.at(static_cast<std::size_t>(active_.row));
    out.push_back(active_.end_mark ? &row.cells.back() : &row.cells.at(active_.cell));
    return out;
}

bool Selection::GoTo(int what, int which, int count, std::string_view) {
    if (what != wd::GoToTable) fail("GoTo: 不支持的定位目标 " + std::to_string(what));
    if (which != wd::GoToAbsolute) fail("GoTo: 不支持的定位方式 " + std::to_string(which));
    const std::size_t b =
        count < 1 ? std::string::npos : model().table_block(static_cast<std::size_t>(count));
    if (b == std::string::npos) fail("GoTo: 文档中没有第 " + std::to_string(count) + " 个表格");
    set_caret(WordPos{b, 0, 0, 0, 0, false});
    return true;
}

bool Selection::cell_step_right(std::size_t block, int& row, int& cell, bool& end) const {
    const Table& t = std::get<Table>(model().body.at(block));
    if (end) return false;
    if (static_cast<std::size_t>(cell + 1) < t.rows[row].cells.size()) {
        ++cell;
    } else if (static_cast<std::size_t>(row + 1) < t.rows.size()) {
        ++row;
        cell = 0;
    } else {
        end = true;
    }
    return true;
}

long Selection::MoveRight(int unit, int count, int extend) {
    if (unit == wd::Character) return char_right(count, extend);
    if (unit != wd::Cell) fail("MoveRight: 不支持的单位 " + std::to_string(unit));
    if (extend != 0) fail("MoveRight: 按单元格移动不能扩展选定内容");
    if (count <= 0) return 0;
    std::size_t block;
    int row, cell;
    bool end = false;
    long moved = 0;
    if (cells_mode_) {
        block = cells_block_;
        row = cells_.front().first;
        cell = cells_.front().second;
        if (cells_.size() > 1) moved = 1;  // the first step lands on the first selected cell
    } else if (active_.in_table()) {
        block = active_.block;
        row = active_.row;
        cell = active_.cell;
        end = active_.end_mark;
    } else {
        return 0;
    }
    while (moved < count && cell_step_right(block, row, cell, end)) ++moved;
    const Table& t = std::get<Table>(model().body.at(block));
    if (end)
        set_caret(WordPos{block, static_cast<int>(t.rows.size()) - 1, 0, 0, 0, true});
    else
        select_cell(block, row, cell);
    return moved;
}

long Selection::MoveLeft(int unit, int count, int extend) {
    if (unit == wd::Character) return char_left(count, extend);
    if (unit != wd::Cell) fail("MoveLeft: 不支持的单位 " + std::to_string(unit));
    if (extend != 0) fail("MoveLeft: 按单元格移动不能扩展选定内容");
    if (count <= 0) return 0;
    std::size_t block;
    int row, cell;
    long moved = 0;
    if (cells_mode_) {
        block = cells_block_;
        row = cells_.front().first;
        cell = cells_.front().second;
        if (cells_.size() > 1) moved = 1;
    } else if (active_.in_table()) {
        block = active_.block;
        row = active_.row;
        cell = active_.cell;
        if (active_.end_mark) {
            const Table& t = std::get<Table>(model().body.at(block));
            cell = static_cast<int>(t.rows.back().cells.size()) - 1;
            moved = 1;
        }
    } else {
        return 0;
    }
    const Table& t = std::get<Table>(model().body.at(block));
    while (moved < count) {
        if (cell > 0) {
            --cell;
        } else if (row > 0) {
            --row;
            cell = static_cast<int>(t.rows[row].cells.size()) - 1;
        } else {
            break;
        }
        ++moved;
    }
    select_cell(block, row, cell);
    return moved;
}

long Selection::char_right(int count, int extend) {
    if (count <= 0) return 0;
    if (extend != 0) {
        if (cells_mode_ || active_.end_mark) fail("MoveRight: 不能在此扩展选定内容");
        Paragraph& p = para(active_);
        const std::string t = p.text();
        long moved = 0;
        while (moved < count && active_.offset < t.size()) {
            active_.offset = next_char(t, active_.offset);
            ++moved;
        }
        return moved;
    }
    long moved = 0;
    if (kind() != Kind::Caret) {
        if (cells_mode_) {
            Table& t = std::get<Table>(model().body.at(cells_block_));
            auto [r, c] = cells_.back();
            const Cell& cell = t.rows[r].cells[c];
            set_caret(WordPos{cells_block_, r, c, cell.paragraphs.size() - 1,
                              cell.paragraphs.back().length(), false});
        } else {
            set_caret(before(anchor_, active_) ? active_ : anchor_);
        }
        ++moved;
    }
    WordPos p = active_;
    while (moved < count) {
        if (p.end_mark) break;
        Paragraph& par = para(p);
        if (p.offset < par.length()) {
            p.offset = next_char(par.text(), p.offset);
        } else if (p.in_table()) {
            Table& t = std::get<Table>(model().body[p.block]);
            Row& row = t.rows[p.row];
            if (p.para + 1 < row.cells[p.cell].paragraphs.size()) {
                ++p.para;
                p.offset = 0;
            } else if (static_cast<std::size_t>(p.cell + 1) < row.cells.size()) {
                p = WordPos{p.block, p.row, p.cell + 1, 0, 0, false};
            } else if (static_cast<std::size_t>(p.row + 1) < t.rows.size()) {
                p = WordPos{p.block, p.row + 1, 0, 0, 0, false};
            } else {
                p = WordPos{p.block, p.row, 0, 0, 0, true};
            }
        } else {
            if (p.block + 1 >= model().body.size()) break;
            p = WordPos{p.block + 1,
                        std::holds_alternative<Table>(model().body[p.block + 1]) ? 0 : -1,
                        std::holds_alternative<Table>(model().body[p.block + 1]) ? 0 : -1,
                        0,
                        0,
                        false};
        }
        ++moved;
    }
    set_caret(p);
    return moved;
}

long Selection::char_left(int count, int extend) {
    if (count <= 0) return 0;
    if (extend != 0) {
        if (cells_mode_ || active_.end_mark) fail("MoveLeft: 不能在此扩展选定内容");
        const std::string t = para(active_).text();
        long moved = 0;
        while (moved < count && active_.offset > 0) {
            active_.offset = prev_char(t, active_.offset);
            ++moved;
        }
        return moved;
    }
    long moved = 0;
    if (kind() != Kind::Caret) {
        if (cells_mode_)
            set_caret(
                WordPos{cells_block_, cells_.front().first, cells_.front().second, 0, 0, false});
        else
            set_caret(before(anchor_, active_) ? anchor_ : active_);
        ++moved;
    }
    WordPos p = active_;
    auto end_of_cell = [&](std::size_t block, int r, int c) {
        Table& t = std::get<Table>(model().body[block]);
        const Cell& cell = t.rows[r].cells[c];
        return WordPos{block, r, c, cell.paragraphs.size() - 1, cell.paragraphs.back().length(),
                       false};
    };
    while (moved < count) {
        if (p.end_mark) {
            Table& t = std::get<Table>(model().body[p.block]);
            p = end_of_cell(p.block, p.row, static_cast<int>(t.rows[p.row].cells.size()) - 1);
        } else if (p.offset > 0) {
            p.offset = prev_char(para(p).text(), p.offset);
        } else if (p.in_table() && p.para > 0) {
            --p.para;
            p.offset = para(p).length();
        } else if (p.in_table() && p.cell > 0) {
            p = end_of_cell(p.block, p.row, p.cell - 1);
        } else if (p.in_table() && p.row > 0) {
            Table& t = std::get<Table>(model().body[p.block]);
            p = end_of_cell(p.block, p.row - 1,
                            static_cast<int>(t.rows[p.row - 1].cells.size()) - 1);
        } else {
            if (p.block == 0) break;
            const std::size_t b = p.block - 1;
            if (auto* par = std::get_if<Paragraph>(&model().body[b])) {
                p = WordPos{b, -1, -1, 0, par->length(), false};
            } else {
                Table& t = std::get<Table>(model().body[b]);
                p = end_of_cell(b, static_cast<int>(t.rows.size()) - 1,
                                static_cast<int>(t.rows.back().cells.size()) - 1);
            }
        }
        ++moved;
    }
    set_caret(p);
    return moved;
}

long Selection::MoveDown(int unit, int count, int extend) {
    if (unit != wd::Line) fail("MoveDown: 不支持的单位 " + std::to_string(unit));
    if (extend != 0) fail("MoveDown: 不支持扩展选定内容");
    if (count <= 0) return 0;
    std::size_t block;
    int row = -1, cell = 0;
    if (cells_mode_) {
        block = cells_block_;
        row = cells_.back().first;
        cell = cells_.front().second;
    } else {
        WordPos e = before(anchor_, active_) ? active_ : anchor_;
        block = e.block;
        row = e.row;
        cell = e.end_mark ? 0 : e.cell;
    }
    auto& body = model().body;
    long moved = 0;
    while (moved < count) {
        if (row >= 0 &&
            static_cast<std::size_t>(row + 1) < std::get<Table>(body[block]).rows.size()) {
            ++row;
        } else if (block + 1 < body.size()) {
            ++block;
            row = std::holds_alternative<Table>(body[block]) ? 0 : -1;
        } else {
            // Past the last line: the end of the document.
            Paragraph& last = std::get<Paragraph>(body.back());
            set_caret(WordPos{body.size() - 1, -1, -1, 0, last.length(), false});
            return moved;
        }
        ++moved;
    }
    if (row < 0) {
        set_caret(WordPos{block, -1, -1, 0, 0, false});
    } else {
        const Row& r = std::get<Table>(body[block]).rows[row];
        const int c = std::min(cell, static_cast<int>(r.cells.size()) - 1);
        set_caret(WordPos{block, row, std::max(c, 0), 0, 0, false});
    }
    return moved;
}

long Selection::HomeKey(int unit, int extend) {
    if (unit == wd::Story) {
        if (extend != 0) fail("HomeKey: 不支持扩展到文档开头");
        auto& body = model().body;
        set_caret(std::holds_alternative<Table>(body.front()) ? WordPos{0, 0, 0, 0, 0, false}
                                                              : WordPos{0, -1, -1, 0, 0, false});
        return 1;
    }
    if (unit != wd::Line) fail("HomeKey: 不支持的单位 " + std::to_string(unit));
    if (cells_mode_) Collapse(wd::CollapseStart);
    if (active_.end_mark) return 0;
    if (extend != 0) {
        active_.offset = 0;
        if (active_.para != anchor_.para || active_.row != anchor_.row ||
            active_.cell != anchor_.cell)
            anchor_ = active_;
        return 1;
    }
    WordPos p = before(anchor_, active_) ? anchor_ : active_;
    p.offset = 0;
    set_caret(p);
    return 1;
}

long Selection::EndKey(int unit, int extend) {
    auto& body = model().body;
    if (unit == wd::Story) {
        if (extend != 0) fail("EndKey: 不支持扩展到文档末尾");
        model().ensure_final_paragraph();
        set_caret(
            WordPos{body.size() - 1, -1, -1, 0, std::get<Paragraph>(body.back()).length(), false});
        return 1;
    }
    if (unit != wd::Line) fail("EndKey: 不支持的单位 " + std::to_string(unit));
    if (cells_mode_) Collapse(wd::CollapseEnd);
    if (active_.end_mark) return 0;
    if (extend != 0) {
        WordPos e = active_;
        e.offset = para(e).length();
        if (e.para != anchor_.para || e.row != anchor_.row || e.cell != anchor_.cell)
            anchor_ = active_;
        active_ = e;
        return 1;
    }
    WordPos p = before(anchor_, active_) ? active_ : anchor_;
    p.offset = para(p).length();
    set_caret(p);
    return 1;
}

void Selection::SelectColumn() {
    std::size_t block;
    int col;
    if (cells_mode_) {
        block = cells_block_;
        col = cells_.front().second;
    } else if (active_.in_table()) {
        block = active_.block;
        Table& t = std::get<Table>(model().body[block]);
        col = active_.end_mark ? static_cast<int>(t.rows.back().cells.size()) - 1 : active_.cell;
    } else {
        fail("SelectColumn: 选定内容不在表格中");
    }
    Table& t = std::get<Table>(model().body[block]);
    std::vector<std::pair<int, int>> cells;
    for (std::size_t r = 0; r < t.rows.size(); ++r)
        if (static_cast<std::size_t>(col) < t.rows[r].cells.size())
            cells.emplace_back(static_cast<int>(r), col);
    select_cells(block, std::move(cells));
}

void Selection::SelectRow() {
    std::size_t block;
    int row;
    if (cells_mode_) {
        block = cells_block_;
        row = cells_.front().first;
    } else if (active_.in_table()) {
        block = active_.block;
        row = active_.row;
    } else {
        fail("SelectRow: 选定内容不在表格中");
    }
    Table& t = std::get<Table>(model().body[block]);
    std::vector<std::pair<int, int>> cells;
    for (std::size_t c = 0; c < t.rows[row].cells.size(); ++c)
        cells.emplace_back(row, static_cast<int>(c));
    select_cells(block, std::move(cells));
}

void Selection::InsertRows(int count) {
    if (count < 1) fail("InsertRows: 行数 " + std::to_string(count) + " 无效");
    std::size_t block;
    std::size_t at;
    if (cells_mode_) {
        block = cells_block_;
        at = static_cast<std::size_t>(cells_.front().first);
    } else if (active_.in_table()) {
        block = active_.block;
        at = active_.end_mark ? std::get<Table>(model().body[block]).rows.size()
                              : static_cast<std::size_t>(active_.row);
    } else {
        fail("InsertRows: 选定内容不在表格中");
    }
    Table& t = std::get<Table>(model().body[block]);
    const Row& like = at > 0 ? t.rows[at - 1] : t.rows[at];
    std::vector<Row> rows;
    for (int k = 0; k < count; ++k) {
        Row r;
        for (const Cell& c : like.cells) {
            Cell n;
            n.width = c.width;
            n.borders = c.borders;
            n.shading = c.shading;
            const Paragraph& p0 = c.paragraphs.front();
            n.paragraphs.push_back(model().new_paragraph(p0.alignment, p0.format_at(0)));
            r.cells.push_back(std::move(n));
        }
        rows.push_back(std::move(r));
    }
    const std::size_t cells_per_row = like.cells.size();
    t.rows.insert(t.rows.begin() + static_cast<std::ptrdiff_t>(at), rows.begin(), rows.end());
    std::vector<std::pair<int, int>> sel;
    for (int k = 0; k < count; ++k)
        for (std::size_t c = 0; c < cells_per_row; ++c)
            sel.emplace_back(static_cast<int>(at) + k, static_cast<int>(c));
    select_cells(block, std::move(sel));
}

void Selection::Collapse(int direction) {
    if (direction != wd::CollapseStart && direction != wd::CollapseEnd)
        fail("Collapse: 方向 " + std::to_string(direction) + " 无效");
    if (cells_mode_) {
        if (direction == wd::CollapseStart) {
            set_caret(
                WordPos{cells_block_, cells_.front().first, cells_.front().second, 0, 0, false});
        } else {
            Table& t = std::get<Table>(model().body[cells_block_]);
            auto [r, c] = cells_.back();
            const Cell& cell = t.rows[r].cells[c];
            set_caret(WordPos{cells_block_, r, c, cell.paragraphs.size() - 1,
                              cell.paragraphs.back().length(), false});
        }
        return;
    }
    const bool active_first = before(active_, anchor_);
    if (direction == wd::CollapseStart)
        set_caret(active_first ? active_ : anchor_);
    else
        set_caret(active_first ? anchor_ : active_);
}

void Selection::delete_selection() {
    if (cells_mode_) {
        const std::size_t block = cells_block_;
        const auto first = cells_.front();
        for (Cell* c : selected_cells()) {
            const Paragraph& p0 = c->paragraphs.front();
            Paragraph n = model().new_paragraph(p0.alignment, p0.format_at(0));
            n.page_break_before = false;
            c->paragraphs.clear();
            c->paragraphs.push_back(std::move(n));
        }
        const RunFormat keep = typing_;
        set_caret(WordPos{block, first.first, first.second, 0, 0, false});
        typing_ = keep;
        return;
    }
    if (anchor_ == active_) return;
    WordPos s = anchor_, e = active_;
    if (before(e, s)) std::swap(s, e);
    const RunFormat keep = typing_;
    if (s.para == e.para) {
        para(s).erase(s.offset, e.offset);
    } else {
        std::vector<Paragraph>& ps = *container(s);
        Paragraph& first = ps[s.para];
        first.erase(s.offset, first.length());
        Paragraph& last = ps[e.para];
        last.erase(0, e.offset);
        for (Run& r : last.runs) first.runs.push_back(r);
        first.merge_runs();
        ps.erase(ps.begin() + static_cast<std::ptrdiff_t>(s.para) + 1,
                 ps.begin() + static_cast<std::ptrdiff_t>(e.para) + 1);
    }
    set_caret(s);
    typing_ = keep;
}

void Selection::split_paragraph_at_caret(bool page_break) {
    if (active_.end_mark) fail("不能在表格行尾插入段落");
    Paragraph& p = para(active_);
    Paragraph tail = p.split_off(active_.offset);
    tail.id = model().next_id++;
    tail.mark = typing_;
    tail.page_break_before = page_break;
    const std::uint64_t head_id = p.id, tail_id = tail.id;
    if (!active_.in_table()) {
        auto& body = model().body;
        body.insert(body.begin() + static_cast<std::ptrdiff_t>(active_.block) + 1,
                    Block(std::move(tail)));
        doc_->paragraph_split(head_id, tail_id);
        const RunFormat keep = typing_;
        set_caret(WordPos{active_.block + 1, -1, -1, 0, 0, false});
        typing_ = keep;
    } else {
        std::vector<Paragraph>& ps = *container(active_);
        ps.insert(ps.begin() + static_cast<std::ptrdiff_t>(active_.para) + 1, std::move(tail));
        const RunFormat keep = typing_;
        WordPos n = active_;
        ++n.para;
        n.offset = 0;
        set_caret(n);
        typing_ = keep;
    }
}

void Selection::insert_text(std::string_view text) {
    if (active_.end_mark) fail("TypeText: 不能在表格行尾输入文字");
    std::size_t i = 0;
    while (true) {
        std::size_t j = text.find_first_of("\r\n", i);
        const std::string seg(
            text.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i));
        if (!seg.empty()) {
            para(active_).insert(active_.offset, seg, typing_);
            active_.offset += seg.size();
            anchor_ = active_;
        }
        if (j == std::string_view::npos) break;
        if (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ++j;
        split_paragraph_at_caret(false);
        i = j + 1;
    }
}

void Selection::TypeText(std::string_view text) {
    if (kind() != Kind::Caret) delete_selection();
    insert_text(text);
}

void Selection::TypeText(const rt::Value& text) {
    if (text.is_null()) return;
    TypeText(text.kind() == rt::Kind::String ? text.as_string() : rt::String(text));
}

void Selection::TypeParagraph() {
    if (kind() != Kind::Caret) delete_selection();
    split_paragraph_at_caret(false);
}

void Selection::InsertBreak(int type) {
    if (type != wd::PageBreak) fail("InsertBreak: 不支持的分隔符类型 " + std::to_string(type));
    if (kind() != Kind::Caret) delete_selection();
    split_paragraph_at_caret(true);
}

void Selection::Paste() {
    TypeText(std::string_view(clipboard().text()));
}

std::string Selection::text() const {
    if (cells_mode_) {
        std::string t;
        const Table& tb = std::get<Table>(model().body.at(cells_block_));
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            if (i > 0) t += '\t';
            t += tb.rows[cells_[i].first].cells[cells_[i].second].text();
        }
        return t;
    }
    if (anchor_ == active_ || active_.end_mark) return "";
    WordPos s = anchor_, e = active_;
    if (before(e, s)) std::swap(s, e);
    if (!s.in_table()) return para(s).text().substr(s.offset, e.offset - s.offset);
    std::string t;
    const std::vector<Paragraph>& ps = *container(s);
    for (std::size_t i = s.para; i <= e.para; ++i) {
        const std::string pt = ps[i].text();
        const std::size_t from = i == s.para ? s.offset : 0;
        const std::size_t to = i == e.para ? e.offset : pt.size();
        if (i > s.para) t += '\n';
        t += pt.substr(from, to - from);
    }
    return t;
}

// --- Ranges --------------------------------------------------------------------------------

std::string Range::Text() const {
    const std::size_t a = doc_->block_of(span_->first_id), b = doc_->block_of(span_->last_id);
    if (a == std::string::npos || b == std::string::npos) return "";
    std::string t;
    for (std::size_t i = a; i <= b; ++i)
        if (const auto* p = std::get_if<Paragraph>(&doc_->model().body[i])) t += p->text() + "\n";
    return t;
}

void Range::ConvertToTable(int separator, int rows, int columns) {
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
    const int width = std::max(1, m.text_width / static_cast<int>(ncols));

    std::vector<Row> new_rows;
    for (auto& l : lines) {
        for (std::size_t at = 0; at < l.size(); at += ncols) {
            Row row;
            for (std::size_t c = 0; c < ncols; ++c) {
                Cell cell;
                cell.width = width;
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
    const WordPos sp = sel.cells_mode_ ? WordPos{sel.cells_block_, 0, 0, 0, 0, false} : sel.active_;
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
    if (whole_doc_end && !keep_closing)
        body.emplace_back(
            m.new_paragraph(closing_like.alignment, closing_like.format_at(closing_like.length())));
    m.ensure_final_paragraph();

    const std::size_t after = table_block + 1;
    if (sel_inside || (sel.cells_mode_ && sel.cells_block_ >= first && sel.cells_block_ <= last)) {
        sel.set_caret(WordPos{after, -1, -1, 0, 0, false});
    } else if (sp.block > last) {
        WordPos np = sel.active_;
        const std::size_t shift_down = removed - (join ? 0 : 1);
        np.block = sp.block - shift_down;
        if (sel.cells_mode_) {
            auto cells = sel.cells_;
            sel.select_cells(sel.cells_block_ - shift_down, std::move(cells));
        } else {
            WordPos na = sel.anchor_;
            na.block = np.block;
            sel.anchor_ = na;
            sel.active_ = np;
        }
    }
}

void Range::ConvertToTable(int separator, int rows, int columns, int initial_column_width,
                           int format, int apply_borders, int apply_shading, int apply_font,
                           int apply_color, int apply_heading_rows, int apply_last_row,
                           int apply_first_column, int apply_last_column) {
    if (initial_column_width < 0) fail("ConvertToTable: 列宽无效");
    // Table format, shading, font, colour and the special rows and columns are accepted and not
    // modelled: the table keeps the look the short form gives it.
    (void)format, (void)apply_shading, (void)apply_font, (void)apply_color,
        (void)apply_heading_rows, (void)apply_last_row, (void)apply_first_column,
        (void)apply_last_column;
    const std::size_t first = doc_->block_of(span_->first_id);
    ConvertToTable(separator, rows, columns);
    if (first == std::string::npos || (apply_borders != 0 && initial_column_width == 0)) return;
    // The table made (or joined) sits at or just before where the range began.
    auto& body = doc_->model().body;
    const std::size_t b =
        first < body.size() && std::holds_alternative<Table>(body[first]) ? first : first - 1;
    for (Row& r : std::get<Table>(body[b]).rows) {
        for (Cell& c : r.cells) {
            if (apply_borders == 0) c.borders = CellBorders{0, 0, 0, 0};
            if (initial_column_width > 0) c.width = initial_column_width * 20;
        }
    }
}

Range ParagraphRef::Range() const {
    return office::Range(*doc_, doc_->make_span(id_, id_));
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

// --- Documents -----------------------------------------------------------------------------

WordDocument::WordDocument() : selection_(*this) {
    model_.ensure_final_paragraph();
    selection_.set_caret(WordPos{0, -1, -1, 0, 0, false});
}

WordDocument::WordDocument(DocumentModel model, std::string template_path)
    : model_(std::move(model)), template_path_(std::move(template_path)), selection_(*this) {
    model_.ensure_final_paragraph();
    if (std::holds_alternative<Table>(model_.body.front()))
        selection_.set_caret(WordPos{0, 0, 0, 0, 0, false});
    else
        selection_.set_caret(WordPos{0, -1, -1, 0, 0, false});
}

void WordDocument::SaveAs(std::string_view filename) {
    if (filename.empty()) fail("SaveAs: 文件名为空");
    const Package pkg = save_docx(model_);
    try {
        pkg.save(std::string(filename));
    } catch (const rt::RuntimeError& e) {
        fail(std::string("SaveAs: ") + e.what());
    }
    saved_as_ = std::string(filename);
}

std::shared_ptr<RangeSpan> WordDocument::make_span(std::uint64_t first, std::uint64_t last) {
    auto span = std::make_shared<RangeSpan>(RangeSpan{first, last});
    std::erase_if(spans_, [](const std::weak_ptr<RangeSpan>& w) { return w.expired(); });
    spans_.push_back(span);
    return span;
}

void WordDocument::paragraph_split(std::uint64_t head, std::uint64_t tail) {
    for (auto& w : spans_)
        if (auto s = w.lock(); s && s->last_id == head) s->last_id = tail;
}

std::size_t WordDocument::block_of(std::uint64_t id) const {
    for (std::size_t i = 0; i < model_.body.size(); ++i)
        if (const auto* p = std::get_if<Paragraph>(&model_.body[i]); p && p->id == id) return i;
    return std::string::npos;
}

WordDocument& DocumentsCollection::Add() {
    docs_.push_back(std::make_unique<WordDocument>());
    app_->active_ = docs_.back().get();
    return *docs_.back();
}

WordDocument& DocumentsCollection::Add(std::string_view template_path) {
    std::string p(template_path);
    std::replace(p.begin(), p.end(), '\\', '/');
    const auto found = rt::find_case_insensitive(p);
    std::error_code ec;
    if (!found || !std::filesystem::is_regular_file(*found, ec))
        fail("Documents.Add: 找不到模板 '" + std::string(template_path) + "'");
    DocumentModel model;
    try {
        model = load_docx(Package::open(*found));
    } catch (const rt::RuntimeError& e) {
        fail("Documents.Add: 模板不是 Word 文档: " + std::string(e.what()));
    }
    docs_.push_back(std::make_unique<WordDocument>(std::move(model), *found));
    app_->active_ = docs_.back().get();
    return *docs_.back();
}

WordDocument& DocumentsCollection::Item(int index) {
    if (index < 1 || index > Count())
        fail("Documents.Item(" + std::to_string(index) + "): 没有这个文档");
    return *docs_[static_cast<std::size_t>(index - 1)];
}

// --- Application and automation object -----------------------------------------------------

namespace {
std::vector<std::shared_ptr<WordApplication>>& started_list() {
    static std::vector<std::shared_ptr<WordApplication>> list;
    return list;
}
}  // namespace

WordApplication::WordApplication()
    : Visible([this](const bool& v) { visible_ = v; }, [this] { return visible_; }),
      documents_(*this) {}

WordDocument& WordApplication::ActiveDocument() {
    if (active_ == nullptr) fail("ActiveDocument: 没有打开的文档");
    return *active_;
}

const std::vector<std::shared_ptr<WordApplication>>& WordApplication::started() {
    return started_list();
}
void WordApplication::forget_started() {
    started_list().clear();
}
std::shared_ptr<WordApplication> WordApplication::start() {
    auto app = std::make_shared<WordApplication>();
    started_list().push_back(app);
    return app;
}

}  // namespace office
