#include "platform/office/word_model.h"

#include <array>
#include <cctype>

namespace office::word {

namespace {

constexpr std::array<const char*, 17> kColorHex = {
    "",       "000000", "0000FF", "00FFFF", "00FF00", "FF00FF", "FF0000", "FFFF00", "FFFFFF",
    "000080", "008080", "008000", "800080", "800000", "808000", "808080", "C0C0C0"};

}  // namespace

std::string color_index_hex(int color_index) {
    if (color_index <= 0 || color_index >= static_cast<int>(kColorHex.size())) return "";
    return kColorHex[static_cast<std::size_t>(color_index)];
}

int color_index_of_hex(std::string_view hex) {
    std::string up;
    for (char c : hex) up += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (std::size_t i = 1; i < kColorHex.size(); ++i)
        if (up == kColorHex[i]) return static_cast<int>(i);
    return 0;
}

std::string Paragraph::text() const {
    std::string t;
    for (const Run& r : runs) t += r.text;
    return t;
}

std::size_t Paragraph::length() const {
    std::size_t n = 0;
    for (const Run& r : runs) n += r.text.size();
    return n;
}

RunFormat Paragraph::format_at(std::size_t offset) const {
    if (runs.empty()) return mark;
    if (offset == 0) return runs.front().format;
    std::size_t pos = 0;
    for (const Run& r : runs) {
        pos += r.text.size();
        if (pos >= offset) return r.format;
    }
    return runs.back().format;
}

void Paragraph::insert(std::size_t offset, const std::string& text, const RunFormat& format) {
    if (text.empty()) return;
    std::vector<Run> out;
    std::size_t pos = 0;
    bool done = false;
    for (Run& r : runs) {
        const std::size_t b = pos, e = pos + r.text.size();
        pos = e;
        if (!done && offset >= b && offset < e) {
            if (offset > b) out.push_back(Run{r.text.substr(0, offset - b), r.format});
            out.push_back(Run{text, format});
            out.push_back(Run{r.text.substr(offset - b), r.format});
            done = true;
            continue;
        }
        out.push_back(std::move(r));
    }
    if (!done) out.push_back(Run{text, format});
    runs = std::move(out);
    merge_runs();
}

void Paragraph::erase(std::size_t from, std::size_t to) {
    if (from >= to) return;
    std::size_t pos = 0;
    for (Run& r : runs) {
        const std::size_t b = pos, e = pos + r.text.size();
        pos = e;
        const std::size_t lo = std::max(b, from), hi = std::min(e, to);
        if (lo < hi) r.text.erase(lo - b, hi - lo);
    }
    merge_runs();
}

Paragraph Paragraph::split_off(std::size_t offset) {
    Paragraph tail;
    tail.alignment = alignment;
    tail.mark = format_at(offset);
    std::vector<Run> head;
    std::size_t pos = 0;
    for (Run& r : runs) {
        const std::size_t b = pos, e = pos + r.text.size();
        pos = e;
        if (e <= offset) {
            head.push_back(std::move(r));
        } else if (b >= offset) {
            tail.runs.push_back(std::move(r));
        } else {
            head.push_back(Run{r.text.substr(0, offset - b), r.format});
            tail.runs.push_back(Run{r.text.substr(offset - b), r.format});
        }
    }
    runs = std::move(head);
    merge_runs();
    tail.merge_runs();
    return tail;
}

void Paragraph::merge_runs() {
    std::vector<Run> out;
    for (Run& r : runs) {
        if (r.text.empty()) continue;
        if (!out.empty() && out.back().format == r.format)
            out.back().text += r.text;
        else
            out.push_back(std::move(r));
    }
    runs = std::move(out);
}

std::string Cell::text() const {
    std::string t;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) t += '\n';
        t += paragraphs[i].text();
    }
    return t;
}

Paragraph DocumentModel::new_paragraph(Alignment alignment, RunFormat mark) {
    Paragraph p;
    p.id = next_id++;
    p.alignment = alignment;
    p.mark = std::move(mark);
    return p;
}

std::size_t DocumentModel::table_count() const {
    std::size_t n = 0;
    for (const Block& b : body) n += std::holds_alternative<Table>(b) ? 1 : 0;
    return n;
}

std::size_t DocumentModel::table_block(std::size_t n) const {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < body.size(); ++i)
        if (std::holds_alternative<Table>(body[i]) && ++seen == n) return i;
    return std::string::npos;
}

Table* DocumentModel::table(std::size_t n) {
    const std::size_t b = table_block(n);
    return b == std::string::npos ? nullptr : &std::get<Table>(body[b]);
}

void DocumentModel::ensure_final_paragraph() {
    if (body.empty() || !std::holds_alternative<Paragraph>(body.back()))
        body.emplace_back(new_paragraph());
}

std::string DocumentModel::text() const {
    std::string t;
    for (const Block& b : body) {
        if (const auto* p = std::get_if<Paragraph>(&b)) {
            t += p->text();
            t += '\n';
            continue;
        }
        for (const Row& r : std::get<Table>(b).rows) {
            for (std::size_t c = 0; c < r.cells.size(); ++c) {
                if (c > 0) t += '\t';
                t += r.cells[c].text();
            }
            t += '\n';
        }
    }
    return t;
}

}  // namespace office::word
