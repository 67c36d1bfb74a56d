#include "platform/office/table_fit.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <numeric>
#include <string_view>

#include "platform/runtime/text.h"

namespace office::word {

namespace {

// Advance widths in thousandths of an em of the printable ASCII characters (space to '~') in
// Liberation Sans and Liberation Serif, regular and bold, read from their hmtx tables.
using LatinWidths = std::array<std::uint16_t, 95>;
// clang-format off
constexpr LatinWidths kSans = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
    611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667,
    667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500,
    222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};
constexpr LatinWidths kSansBold = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611, 975, 722, 722, 722, 722, 667,
    611, 778, 722, 278, 556, 722, 611, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667,
    667, 611, 333, 278, 333, 584, 556, 333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556,
    278, 889, 611, 611, 611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584};
constexpr LatinWidths kSerif = {
    250, 333, 408, 500, 500, 833, 778, 180, 333, 333, 500, 564, 250, 333, 250, 278, 500, 500, 500,
    500, 500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444, 921, 722, 667, 667, 722, 611,
    556, 722, 722, 333, 389, 722, 611, 889, 722, 722, 556, 722, 667, 556, 611, 722, 722, 944, 722,
    722, 611, 333, 278, 333, 469, 500, 333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500,
    278, 778, 500, 500, 500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 541};
constexpr LatinWidths kSerifBold = {
    250, 333, 555, 500, 500, 1000, 833, 278, 333, 333, 500, 570, 250, 333, 250, 278, 500, 500, 500,
    500, 500, 500, 500, 500, 500, 500, 333, 333, 570, 570, 570, 500, 930, 722, 667, 722, 722, 667,
    611, 778, 778, 389, 500, 778, 667, 944, 722, 778, 611, 778, 722, 556, 667, 722, 722, 1000, 722,
    722, 667, 333, 278, 333, 581, 500, 333, 500, 556, 444, 556, 444, 333, 500, 556, 278, 333, 556,
    278, 833, 556, 500, 556, 556, 444, 389, 333, 556, 500, 722, 500, 500, 444, 394, 220, 394, 520};
// clang-format on

constexpr int kEm = 1000;
constexpr int kScriptChange = kEm / 4;

// The Latin face a run's ASCII characters are set in: the sans or serif widths when the font
// is (or stands in for) one of them; for any other font the wider of the two, character by
// character.
enum class Face { Sans, Serif, Either };

Face face_of(const std::string& font) {
    if (font == "Arial" || font == "Liberation Sans" || font == "Helvetica") return Face::Sans;
    if (font == "Times New Roman" || font == "Liberation Serif" || font == "Times")
        return Face::Serif;
    return Face::Either;
}

int latin_advance(char32_t c, Face face, bool bold) {
    const std::size_t i = c - 0x20;
    const int sans = (bold ? kSansBold : kSans)[i];
    const int serif = (bold ? kSerifBold : kSerif)[i];
    switch (face) {
        case Face::Sans:
            return sans;
        case Face::Serif:
            return serif;
        default:
            return std::max(sans, serif);
    }
}

bool is_latin(char32_t c) {
    return c >= 0x20 && c < 0x7F;
}

bool is_blank(char32_t c) {
    return c == ' ' || c == 0x3000 || c == '\t';
}

// Characters a line break may come before and after (the ideographic scripts, their
// punctuation and the full-width forms).
bool is_wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Punctuation no line may start with, and punctuation no line may end with.
constexpr std::u32string_view kClosing = U")]},.:;!?%/、。〉》」』】〕’”…！％），．：；？］｝";
constexpr std::u32string_view kOpening = U"([{〈《「『【〔‘“（［｛";

bool is_closing(char32_t c) {
    return kClosing.find(c) != std::u32string_view::npos;
}
bool is_opening(char32_t c) {
    return kOpening.find(c) != std::u32string_view::npos;
}

// Walks the characters of a paragraph in their formats and keeps the widest unbreakable piece
// and the width of the whole line, in thousandths of an em times hundredths of a point.
class LineMeasure {
  public:
    void add(std::string_view text, const RunFormat& f) {
        const Face face = face_of(f.ascii);
        const auto scale = static_cast<std::int64_t>(f.size * 100 + 0.5);  // hundredths of a point
        for (std::size_t i = 0; i < text.size();) {
            const rt::Utf8Char u = rt::decode_utf8(text, i);
            i += u.len;
            // A byte that is no character counts as a wide one.
            const char32_t c = u.cp < 0 ? 0xFFFD : static_cast<char32_t>(u.cp);
            if (c == '\n' || c == '\r') continue;
            const bool wide = !is_latin(c);
            const std::int64_t advance = (wide ? kEm : latin_advance(c, face, f.bold)) * scale;
            const bool joins = have_prev_ && !is_blank(c) && !is_blank(prev_);
            // The room between Chinese and Latin text, needed only where no line breaks.
            const std::int64_t between =
                joins && wide != prev_wide_ && (is_wide(c) || is_wide(prev_))
                    ? kScriptChange * scale
                    : 0;
            whole_ += advance + between;
            if (is_blank(c)) {
                close_piece();
            } else if (joins && (is_wide(c) || is_wide(prev_)) && !is_closing(c) &&
                       !is_opening(prev_)) {
                close_piece();
                piece_ = advance;
            } else {
                piece_ += advance + between;
            }
            prev_ = c;
            prev_wide_ = wide;
            have_prev_ = true;
        }
    }

    ContentWidth result() {
        close_piece();
        // Thousandths of an em times hundredths of a point, to twentieths of a point.
        auto twips = [](std::int64_t v) { return static_cast<int>((v * 20 + 99999) / 100000); };
        const int least = twips(least_);
        return {least, std::max(least, twips(whole_))};
    }

  private:
    void close_piece() {
        least_ = std::max(least_, piece_);
        piece_ = 0;
    }

    std::int64_t piece_ = 0, least_ = 0, whole_ = 0;
    char32_t prev_ = 0;
    bool prev_wide_ = false, have_prev_ = false;
};

// `into` as wide as `w` where `w` is the wider.
void widen(ContentWidth& into, const ContentWidth& w) {
    into.least = std::max(into.least, w.least);
    into.whole = std::max(into.whole, w.whole);
}

}  // namespace

int text_width(std::string_view text, const RunFormat& format) {
    LineMeasure m;
    m.add(text, format);
    return m.result().whole;
}

ContentWidth content_width(const Paragraph& paragraph) {
    LineMeasure m;
    for (const Run& r : paragraph.runs) m.add(r.text, r.format);
    return m.result();
}

ContentWidth content_width(const Cell& cell) {
    ContentWidth w;
    for (const Paragraph& p : cell.paragraphs) widen(w, content_width(p));
    return w;
}

std::vector<int> fit_columns(std::span<const ContentWidth> columns, int available) {
    const std::size_t n = columns.size();
    std::vector<int> least(n), whole(n);
    for (std::size_t i = 0; i < n; ++i) {
        least[i] = columns[i].least + cell_padding;
        whole[i] = std::max(columns[i].whole, columns[i].least) + cell_padding;
    }
    if (n == 0) return {};
    const std::int64_t sum_whole = std::accumulate(whole.begin(), whole.end(), std::int64_t{0});
    const std::int64_t sum_least = std::accumulate(least.begin(), least.end(), std::int64_t{0});
    if (sum_least >= available) return least;

    std::vector<int> w(n);
    std::int64_t left = available;
    if (sum_whole <= available) {
        // Everything on one line: the rest in proportion to the widths.
        const std::int64_t rest = available - sum_whole;
        for (std::size_t i = 0; i < n; ++i) {
            w[i] = whole[i] + static_cast<int>(rest * whole[i] / sum_whole);
            left -= w[i];
        }
        for (std::size_t i = 0; left > 0; i = (i + 1) % n, --left) ++w[i];
        return w;
    }
    // The widest give way first: the greatest common cap whose widths still fit.
    auto width_at = [&](std::int64_t cap) {
        std::int64_t total = 0;
        for (std::size_t i = 0; i < n; ++i)
            total += std::max<std::int64_t>(least[i], std::min<std::int64_t>(whole[i], cap));
        return total;
    };
    std::int64_t lo = 0, hi = *std::max_element(whole.begin(), whole.end());
    while (lo < hi) {
        const std::int64_t mid = (lo + hi + 1) / 2;
        if (width_at(mid) <= available)
            lo = mid;
        else
            hi = mid - 1;
    }
    for (std::size_t i = 0; i < n; ++i) {
        w[i] = static_cast<int>(
            std::max<std::int64_t>(least[i], std::min<std::int64_t>(whole[i], lo)));
        left -= w[i];
    }
    // What the cap leaves over goes, a twip each, to the columns it cut.
    for (std::size_t i = 0; i < n && left > 0; ++i) {
        if (whole[i] > w[i]) {
            ++w[i];
            --left;
        }
    }
    return w;
}

void fit_to_content(Table& table, int available) {
    // The widest content of each column, per number of cells in a row: of every row, and of the
    // rows that are not heading rows.
    struct Shape {
        std::vector<ContentWidth> all, body;
    };
    std::map<std::size_t, Shape> shapes;
    for (const Row& r : table.rows) {
        Shape& shape = shapes[r.cells.size()];
        shape.all.resize(r.cells.size());
        shape.body.resize(r.cells.size());
        for (std::size_t c = 0; c < r.cells.size(); ++c) {
            const ContentWidth w = content_width(r.cells[c]);
            widen(shape.all[c], w);
            if (!r.heading) widen(shape.body[c], w);
        }
    }
    std::map<std::size_t, std::vector<int>> widths;
    for (const auto& [cells, shape] : shapes) {
        // A heading breaks its lines before the rows under it do: where the rows fit on one
        // line with the headings broken, the headings give way alone.
        std::vector<ContentWidth> headings_give_way = shape.all;
        std::int64_t least = 0;
        for (std::size_t c = 0; c < cells; ++c) {
            ContentWidth& w = headings_give_way[c];
            w.least = std::max(w.least, std::min(w.whole, shape.body[c].whole));
            least += w.least + cell_padding;
        }
        widths[cells] = fit_columns(least <= available ? headings_give_way : shape.all, available);
    }
    for (Row& r : table.rows) {
        const std::vector<int>& w = widths[r.cells.size()];
        for (std::size_t c = 0; c < r.cells.size(); ++c) r.cells[c].width = w[c];
    }
}

}  // namespace office::word
