#include "platform/grid/render/layout.h"

#include <algorithm>
#include <cassert>

#include "platform/grid/reports/groups.h"

namespace dw::render {

namespace {

constexpr long kTransparent = 536870912;

std::string band_key(BandKind kind, int level) {
    switch (kind) {
        case BandKind::Background:
            return "background";
        case BandKind::Header:
            return "header";
        case BandKind::GroupHeader:
            return "header." + std::to_string(level);
        case BandKind::Detail:
            return "detail";
        case BandKind::GroupTrailer:
            return "trailer." + std::to_string(level);
        case BandKind::Summary:
            return "summary";
        case BandKind::Footer:
            return "footer";
        case BandKind::Foreground:
            return "foreground";
    }
    return {};
}

}  // namespace

RowRange LaidPage::rows_of(const Grid* g) const {
    for (const PageRows& r : rows) {
        if (r.grid == g) return r.rows;
    }
    return {1, 0};
}

// What the layout and the painter keep of one grid.
struct PageLayout::Plan {
    Grid* grid = nullptr;
    std::unique_ptr<ReportEvaluator> eval;
    std::unordered_map<std::string, std::vector<const Element*>> objects;  // by band key
    std::unordered_map<std::string, std::vector<const Element*>> reports;  // sorted by y
    std::vector<GroupLevel> groups;
};

// A strip before it is placed: `repeat` is the flow index of the header of the nested report it
// belongs to (repeated when the strip starts a page), -1 for none.
struct PageLayout::Item {
    Strip strip;
    int repeat = -1;
    bool new_page = false;
};

PageLayout::PageLayout(Grid& grid) : grid_(grid), setup_(PageSetup::of(grid.definition())) {
    std::vector<Item> flow;
    flow_grid(grid, 0, false, false, flow);
    place(flow);
    cut_across(plan(grid));
    spread_across(std::move(pages_));
}

PageLayout::~PageLayout() = default;

const LaidPage& PageLayout::page(int64_t n) const {
    assert(n >= 1 && n <= page_count());
    return pages_[static_cast<size_t>(n - 1)];
}

int64_t PageLayout::page_of_row(int64_t row) const {
    if (row < 1 || row > static_cast<int64_t>(row_page_.size())) return 1;
    return (row_page_[static_cast<size_t>(row - 1)] - 1) * across() + 1;
}

PageLayout::Plan& PageLayout::plan(Grid& g) {
    auto it = plans_.find(&g);
    if (it != plans_.end()) return *it->second;
    auto p = std::make_unique<Plan>();
    p->grid = &g;
    p->eval = std::make_unique<ReportEvaluator>(g);
    p->groups = g.group_levels();
    for (const Element& e : g.definition().objects) {
        std::string band = to_lower(e.band());
        if (band.empty()) band = "detail";
        if (iequals(e.kind, "report"))
            p->reports[band].push_back(&e);
        else
            p->objects[band].push_back(&e);
    }
    for (auto& [band, list] : p->reports) {
        std::stable_sort(list.begin(), list.end(), [](const Element* a, const Element* b) {
            return a->props.get_long("y") < b->props.get_long("y");
        });
    }
    return *plans_.emplace(&g, std::move(p)).first->second;
}

ReportEvaluator& PageLayout::evaluator(const Grid& g) const {
    auto it = plans_.find(&g);
    assert(it != plans_.end());
    return *it->second->eval;
}

const std::vector<const Element*>& PageLayout::objects(const Grid& g, BandKind kind,
                                                       int level) const {
    static const std::vector<const Element*> none;
    auto it = plans_.find(&g);
    if (it == plans_.end()) return none;
    auto o = it->second->objects.find(band_key(kind, level));
    return o == it->second->objects.end() ? none : o->second;
}

long PageLayout::band_color(const Grid& g, BandKind kind, int level) const {
    if (kind == BandKind::GroupHeader || kind == BandKind::GroupTrailer ||
        kind == BandKind::Background || kind == BandKind::Foreground)
        return kTransparent;
    const Element* b = g.definition().band(band_key(kind, level));
    return b ? static_cast<long>(b->props.get_long("color", kTransparent)) : kTransparent;
}

double PageLayout::band_height(Plan& p, BandKind kind, int level, int64_t row) {
    if (kind == BandKind::GroupHeader || kind == BandKind::GroupTrailer) {
        for (const GroupLevel& g : p.groups) {
            if (g.level == level)
                return static_cast<double>(kind == BandKind::GroupHeader ? g.header_height
                                                                         : g.trailer_height);
        }
        return 0;
    }
    const Element* b = p.grid->definition().band(band_key(kind, level));
    if (!b) return 0;
    return static_cast<double>(std::max<long long>(0, p.eval->number_property(*b, "height", row)));
}

void PageLayout::flow_band(Plan& p, BandKind kind, int level, int64_t row, double x, int repeat,
                           bool new_page, std::vector<Item>& out) {
    double height = band_height(p, kind, level, row);
    auto strip = [&](double top, double h) {
        Item it;
        it.strip = Strip{p.grid, kind, level, row, top, h, x, 0};
        it.repeat = repeat;
        it.new_page = new_page;
        new_page = false;
        out.push_back(it);
    };
    auto reps = p.reports.find(band_key(kind, level));
    if (reps == p.reports.end()) {
        strip(0, height);
        return;
    }
    // The band is cut at its nested reports: the strips between them, and each report's own
    // flow in its place.
    double cursor = 0;
    for (const Element* r : reps->second) {
        double ry = static_cast<double>(r->props.get_long("y"));
        double rh = static_cast<double>(r->props.get_long("height"));
        if (ry > cursor) strip(cursor, ry - cursor);
        cursor = std::max(cursor, ry);
        Grid* child = p.grid->GetChild(r->name());
        bool report_new_page = iequals(r->props.get("newpage"), "yes");
        if (child && child->has_definition()) {
            flow_grid(*child, x + static_cast<double>(r->props.get_long("x")), true,
                      new_page || report_new_page, out);
            new_page = false;
        } else {
            strip(cursor, rh);
        }
        cursor = std::max(cursor, ry + rh);
    }
    if (cursor < height) strip(cursor, height - cursor);
}

void PageLayout::flow_grid(Grid& g, double x, bool nested, bool new_page, std::vector<Item>& out) {
    Plan& p = plan(g);
    const int64_t n = g.RowCount();
    int header = -1;
    if (nested) {
        header = static_cast<int>(out.size());
        flow_band(p, BandKind::Header, 0, n > 0 ? 1 : 0, x, -1, new_page, out);
        if (static_cast<int>(out.size()) != header + 1 || out.back().strip.height <= 0) header = -1;
        new_page = false;
    }
    // Group starts and ends per row, one bit per level.
    std::vector<uint32_t> starts, ends;
    const int levels = static_cast<int>(std::min<size_t>(p.groups.size(), 32));
    if (levels > 0 && n > 0) {
        starts.assign(static_cast<size_t>(n) + 1, 0);
        ends.assign(static_cast<size_t>(n) + 1, 0);
        for (int l = 0; l < levels; ++l) {
            for (const RowRange& r : g.group_ranges(p.groups[static_cast<size_t>(l)].level)) {
                if (r.first < 1 || r.last > n || r.first > r.last) continue;
                starts[static_cast<size_t>(r.first)] |= 1u << l;
                ends[static_cast<size_t>(r.last)] |= 1u << l;
            }
        }
    }
    for (int64_t row = 1; row <= n; ++row) {
        for (int l = 0; l < levels; ++l) {
            if (!(starts[static_cast<size_t>(row)] & (1u << l))) continue;
            const GroupLevel& gl = p.groups[static_cast<size_t>(l)];
            flow_band(p, BandKind::GroupHeader, gl.level, row, x, header,
                      new_page || (gl.new_page && row > 1), out);
            new_page = false;
        }
        flow_band(p, BandKind::Detail, 0, row, x, header, new_page, out);
        new_page = false;
        for (int l = levels - 1; l >= 0; --l) {
            if (ends[static_cast<size_t>(row)] & (1u << l))
                flow_band(p, BandKind::GroupTrailer, p.groups[static_cast<size_t>(l)].level, row, x,
                          header, false, out);
        }
    }
    flow_band(p, BandKind::Summary, 0, n, x, header, new_page, out);
    if (nested) flow_band(p, BandKind::Footer, 0, n, x, header, false, out);
}

void PageLayout::place(const std::vector<Item>& flow) {
    Plan& top = plan(grid_);
    const int64_t n = grid_.RowCount();
    row_page_.assign(static_cast<size_t>(n), 1);
    const double page_h = setup_.body_height();

    LaidPage page;
    double y = 0, header_h = 0, footer_h = 0;
    int64_t last_row = n > 0 ? 1 : 0;
    bool has_body = false;

    auto add_rows = [&](const Strip& s) {
        for (PageRows& r : page.rows) {
            if (r.grid == s.grid) {
                if (r.rows.first > r.rows.last) r.rows.first = r.rows.last = s.row;
                r.rows.first = std::min(r.rows.first, s.row);
                r.rows.last = std::max(r.rows.last, s.row);
                return;
            }
        }
        page.rows.push_back(PageRows{s.grid, {s.row, s.row}});
    };
    auto start_page = [&]() {
        page = LaidPage{};
        page.rows.push_back(PageRows{&grid_, {1, 0}});
        has_body = false;
        header_h = band_height(top, BandKind::Header, 0, last_row);
        footer_h = band_height(top, BandKind::Footer, 0, last_row);
        y = header_h;
    };
    auto finish_page = [&]() {
        RowRange rows = page.rows.front().rows;
        int64_t row = rows.first <= rows.last ? rows.first : last_row;
        std::vector<Strip> frame;
        frame.push_back(Strip{&grid_, BandKind::Background, 0, row, 0, page_h, 0, 0});
        frame.push_back(Strip{&grid_, BandKind::Header, 0, row, 0, header_h, 0, 0});
        page.strips.insert(page.strips.begin(), frame.begin(), frame.end());
        page.strips.push_back(
            Strip{&grid_, BandKind::Footer, 0, row, 0, footer_h, 0, page_h - footer_h});
        page.strips.push_back(Strip{&grid_, BandKind::Foreground, 0, row, 0, page_h, 0, 0});
        pages_.push_back(std::move(page));
    };

    start_page();
    for (size_t i = 0; i < flow.size(); ++i) {
        const Item& it = flow[i];
        const double bottom = page_h - footer_h;
        if (has_body && (it.new_page || y + it.strip.height > bottom)) {
            finish_page();
            start_page();
            if (it.repeat >= 0 && static_cast<size_t>(it.repeat) != i) {
                Strip h = flow[static_cast<size_t>(it.repeat)].strip;
                h.y = y;
                page.strips.push_back(h);
                y += h.height;
            }
        }
        Strip s = it.strip;
        s.y = y;
        y += s.height;
        has_body = true;
        if (s.kind == BandKind::Detail && s.row >= 1) {
            add_rows(s);
            if (s.grid == &grid_) {
                row_page_[static_cast<size_t>(s.row - 1)] = static_cast<int32_t>(pages_.size() + 1);
                last_row = s.row;
            }
        }
        page.strips.push_back(s);
    }
    finish_page();
}

namespace {

// The stretch of the grid's width an object takes: [left, right).
struct Extent {
    double left = 0, right = 0;
};

// Shapes and lines dress the page; they are cut wherever the columns are.
bool dresses_the_page(const Element& e) {
    return iequals(e.kind, "line") || iequals(e.kind, "rectangle") ||
           iequals(e.kind, "roundrectangle") || iequals(e.kind, "ellipse");
}

}  // namespace

void PageLayout::cut_across(Plan& top) {
    const double body = setup_.body_width();
    // The columns: the stretches of the width that objects fill, overlapping ones merged.
    std::vector<Extent> objects;
    double key_right = -1;  // right edge of the last key column in the detail band
    for (const auto& [band, list] : top.objects) {
        if (band == "background" || band == "foreground") continue;
        for (const Element* e : list) {
            if (dresses_the_page(*e)) continue;
            const double x = static_cast<double>(e->props.get_long("x"));
            const double w =
                static_cast<double>(std::max<long long>(0, e->props.get_long("width")));
            objects.push_back({x, x + w});
            if (band != "detail" || !iequals(e->kind, "column")) continue;
            const long long id = e->props.get_long("id", 0);
            const Column* c = id > 0 ? grid_.definition().column(static_cast<int>(id))
                                     : grid_.definition().column(e->name());
            if (c && c->key) key_right = std::max(key_right, x + w);
        }
    }
    for (const auto& [band, list] : top.reports) {
        for (const Element* e : list) {
            const double x = static_cast<double>(e->props.get_long("x"));
            objects.push_back({x, x + static_cast<double>(e->props.get_long("width"))});
        }
    }
    std::sort(objects.begin(), objects.end(),
              [](const Extent& a, const Extent& b) { return a.left < b.left; });
    std::vector<Extent> columns;
    for (const Extent& e : objects) {
        if (!columns.empty() && e.left < columns.back().right)
            columns.back().right = std::max(columns.back().right, e.right);
        else
            columns.push_back(e);
    }
    slices_.clear();
    if (columns.empty() || columns.back().right <= body || body <= 0) {
        slices_.push_back(Slice{0, body, 0});
        return;
    }
    // The columns that name a row repeat on every page across.
    double fixed = 0;
    if (key_right > 0) {
        for (const Extent& c : columns) {
            if (c.left < key_right) fixed = c.right;
        }
        if (fixed > body / 2) fixed = 0;
    }
    const double room = body - fixed;
    size_t i = 0;
    while (i < columns.size() && columns[i].right <= fixed) ++i;
    double from = fixed;
    while (i < columns.size()) {
        size_t j = i;
        double to = from;
        while (j < columns.size() && columns[j].right - from <= room) to = columns[j++].right;
        if (j == i) to = from + room;  // a column wider than the page: cut at the page's edge
        slices_.push_back(Slice{from, to, fixed});
        from = to;
        while (i < columns.size() && columns[i].right <= from) ++i;
    }
}

void PageLayout::spread_across(std::vector<LaidPage> down) {
    pages_.clear();
    if (slices_.size() == 1) {
        for (LaidPage& p : down) p.slice = slices_.front();
        pages_ = std::move(down);
        return;
    }
    pages_.reserve(down.size() * slices_.size());
    for (LaidPage& p : down) {
        for (size_t k = 0; k < slices_.size(); ++k) {
            pages_.push_back(k + 1 < slices_.size() ? p : std::move(p));
            pages_.back().slice = slices_[k];
        }
    }
}

RowRange LayoutPages::rows_of_page(int64_t page) const {
    if (page < 1 || page > layout_->page_count()) return {1, 0};
    return layout_->page(page).rows_of(&layout_->grid());
}

void LayoutPages::set_current_page(int64_t page) {
    current_ = std::clamp<int64_t>(page, 1, std::max<int64_t>(1, layout_->page_count()));
}

}  // namespace dw::render
