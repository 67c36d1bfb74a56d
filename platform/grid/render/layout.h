#pragma once

// Pagination of a grid in its own units: the header and footer bands on every page, the detail
// band once per row with the group header and trailer bands around the groups, the summary band
// after the last row, and the nested reports of a composite laid out in place of their report
// objects, growing downwards with their rows (their header repeated on each page they continue
// on) and keeping the room the definition leaves between one report object and the next. A
// band that does not fit the rest of a page starts the next one; a band taller than a whole page
// stands alone on its page and is cut at the bottom margin.
//
// A grid wider than the page prints on several pages across: its width is cut between its
// columns (where no text, column, compute or nested report spans the cut; a column wider than
// the page alone is cut at the page's edge), and the columns that name a row (from the left
// edge to the last key column of the detail band, when they take at most half the page) repeat
// at the left of every page across. Pages are numbered across, then down: the pages of one set
// of rows side by side, then the next rows.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/grid/engine/datastore.h"
#include "platform/grid/render/page_setup.h"
#include "platform/grid/render/report_eval.h"

namespace dw::render {

enum class BandKind : uint8_t {
    Background,
    Header,
    GroupHeader,
    Detail,
    GroupTrailer,
    Summary,
    Footer,
    Foreground
};

// One strip of a band placed on a page: the objects of `grid` in the band whose top lies in
// [top, top + height) of the band show the values of `row` (0: none) and stand shifted to
// (x, y), in the top grid's units from the page's top-left margin corner. Plain value.
struct Strip {
    const Grid* grid = nullptr;
    BandKind kind = BandKind::Detail;
    int level = 0;  // group level of a group band
    int64_t row = 0;
    double top = 0, height = 0;
    double x = 0, y = 0;
};

// The rows of one grid on a page.
struct PageRows {
    const Grid* grid = nullptr;
    RowRange rows{1, 0};
};

// The part of the top grid's width a page shows: the grid's [from, to) stands at `fixed` from
// the left margin, after the repeated columns [0, fixed) (none when 0), which stand where they
// are. A grid that fits its page shows [0, body width) with nothing repeated. Plain value.
struct Slice {
    double from = 0, to = 0;
    double fixed = 0;
    bool operator==(const Slice&) const = default;
};

// One page: its strips in painting order, the rows of each grid on it and the part of the
// grid's width it shows. Plain value.
struct LaidPage {
    std::vector<Strip> strips;
    std::vector<PageRows> rows;  // the top grid first
    Slice slice;
    RowRange rows_of(const Grid* g) const;
};

// The layout of a grid (and of its nested reports) on pages. Built from the grid as it stands;
// build a new one when its rows or definition change.
// Thread contract: UI thread; the grid and its nested reports outlive the layout.
class PageLayout {
  public:
    explicit PageLayout(Grid& grid);
    ~PageLayout();
    PageLayout(const PageLayout&) = delete;
    PageLayout& operator=(const PageLayout&) = delete;

    Grid& grid() const { return grid_; }
    const PageSetup& setup() const { return setup_; }
    int64_t page_count() const { return static_cast<int64_t>(pages_.size()); }
    // Page n, from 1.
    const LaidPage& page(int64_t n) const;
    // The first page (the leftmost across) that shows a row of the top grid (1 for a row out
    // of range).
    int64_t page_of_row(int64_t row) const;
    // How many pages across print the width of the grid (1 when it fits the page).
    int64_t across() const { return static_cast<int64_t>(slices_.size()); }

    // What paints a grid of this layout: its evaluator and its display objects by band.
    ReportEvaluator& evaluator(const Grid& g) const;
    const std::vector<const Element*>& objects(const Grid& g, BandKind kind, int level) const;
    // The colour of a band as written (its default value), 536870912 when it has none.
    long band_color(const Grid& g, BandKind kind, int level) const;

  private:
    struct Plan;
    struct Item;
    Plan& plan(Grid& g);
    double band_height(Plan& p, BandKind kind, int level, int64_t row);
    void flow_grid(Grid& g, double x, bool nested, bool new_page, std::vector<Item>& out);
    void flow_band(Plan& p, BandKind kind, int level, int64_t row, double x, int repeat,
                   bool new_page, std::vector<Item>& out);
    void place(const std::vector<Item>& flow);
    void cut_across(Plan& top);
    void spread_across(std::vector<LaidPage> down);

    Grid& grid_;
    PageSetup setup_;
    std::vector<Slice> slices_;  // the pages across, left to right
    std::vector<LaidPage> pages_;
    std::vector<int32_t> row_page_;  // index row - 1: page down from 1
    std::unordered_map<const Grid*, std::unique_ptr<Plan>> plans_;
};

// A layout as the grid's page source (report_pages.h): page() of the grid's expressions answers
// the page of a row, or `current_page` for the bands that belong to no row.
// Thread contract: UI thread; the layout outlives it.
class LayoutPages final : public PageSource {
  public:
    explicit LayoutPages(const PageLayout& layout) : layout_(&layout) {}
    void set_layout(const PageLayout& layout) { layout_ = &layout; }
    int64_t page_of_row(int64_t row) const override { return layout_->page_of_row(row); }
    int64_t page_count() const override { return layout_->page_count(); }
    RowRange rows_of_page(int64_t page) const override;
    int64_t current_page() const override { return current_; }
    // Clamped to the pages there are.
    void set_current_page(int64_t page);

  private:
    const PageLayout* layout_;
    int64_t current_ = 1;
};

// Installs a page source on a grid for the scope's lifetime and puts back the one before.
// Thread contract: UI thread.
class PageSourceScope {
  public:
    PageSourceScope(Grid& grid, const PageSource* source)
        : grid_(grid), previous_(grid.page_source()) {
        grid.set_page_source(source);
    }
    ~PageSourceScope() { grid_.set_page_source(previous_); }
    PageSourceScope(const PageSourceScope&) = delete;
    PageSourceScope& operator=(const PageSourceScope&) = delete;

  private:
    Grid& grid_;
    const PageSource* previous_;
};

}  // namespace dw::render
