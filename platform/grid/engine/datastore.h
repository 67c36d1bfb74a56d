#pragma once

// The grid engine shared by the DataWindow control and the DataStore: a definition, its row
// buffers, retrieve and update, items, filter, sort, find, selection, the current cell with its
// edit text, validation and the grid's events. Event order: platform/grid/events.h.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/transaction.h"
#include "platform/grid/engine/buffers.h"
#include "platform/grid/reports/composite.h"
#include "platform/grid/reports/crosstab.h"
#include "platform/grid/syntax/definition.h"
#include "platform/grid/engine/events.h"
#include "platform/grid/expressions/expr.h"
#include "platform/grid/reports/groups.h"
#include "platform/grid/reports/report_pages.h"
#include "platform/grid/engine/update_sql.h"
#include "platform/runtime/events.h"
#include "platform/runtime/value.h"

namespace rt {
class Services;
}

namespace dw {

class Grid;

// Case-insensitive name lookup without building lower-case copies. Plain function objects.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const;
};
struct NameEq {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
using NameMap = std::unordered_map<std::string, int, NameHash, NameEq>;

// One key of a sort order: an expression (usually a column name) and its direction.
// Thread contract: owned by one grid, UI thread.
struct SortKey {
    std::unique_ptr<Expr> expr;
    bool ascending = true;
};

// One set of rows with the grids that show it: the grid that owns it and those sharing it
// through ShareData. Internal to the grid layer.
// Thread contract: UI thread.
struct DataSet {
    explicit DataSet(size_t columns) : buffers(columns) {}
    RowBuffers buffers;
    std::vector<Grid*> views;  // the owner first
};

// The grid engine. Row and column numbers are 1-based; column names match without regard to
// case. Failing runtime calls (a row or column that does not exist, a grid without a
// definition) throw rt::RuntimeError; the answers -1 of Retrieve, Update, SetItem, ... are the
// runtime's results that scripts test.
// Thread contract: UI thread only.
class Grid {
  public:
    Grid();
    virtual ~Grid();
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    // --- Definition -------------------------------------------------------------------------
    // Builds the grid from a definition text: 1, or -1 with the parser's message in `error`.
    // The rows are emptied. A grid that shares data stops sharing.
    int Create(std::string_view syntax, std::string& error);
    int Create(std::string_view syntax);
    // The named object from dataobjects/: 1, or -1 when there is none or it does not parse.
    int DataObject(std::string_view name);
    const std::string& DataObject() const { return dataobject_; }
    bool has_definition() const { return def_ != nullptr; }
    const Definition& definition() const;
    const std::vector<ColumnSpec>& columns() const { return cols_; }

    // --- Changes ----------------------------------------------------------------------------
    // Grows with every change of what the grid shows: its rows, values and row status (also
    // when made through a grid sharing them), selection, current cell and edit text, its
    // definition and properties (Create, Modify, a crosstab's rebuild), its page source, and
    // the changes of its nested reports. Never goes back, so a screen that remembers the
    // number it last showed repaints only when it differs.
    uint64_t change_count() const;
    // Grows with every change of the rows and values alone (also through a grid sharing them,
    // and of its nested reports), not with the current cell, the edit text or the selection:
    // what was worked out from the values (totals) is stale when it differs.
    uint64_t data_count() const;
    // Grows with every change of the definition (Create, DataObject, Modify, a crosstab's
    // Retrieve); what was built from the definition's objects is stale when it differs.
    uint64_t definition_count() const { return definition_changes_; }

    std::string Describe(std::string_view request);
    std::string Modify(std::string_view request);
    // Object.<object>.<property> as scripts read and write it ("dw_1.Object.prj_pbh.Text"): the
    // value is quoted in the grid notation, so any text is safe. Answers Modify's answer, "" on
    // success.
    std::string SetObjectProperty(std::string_view object, std::string_view property,
                                  std::string_view value);
    std::string ObjectProperty(std::string_view object, std::string_view property);

    // --- Database -----------------------------------------------------------------------
    int SetTransObject(db::Transaction& trans);
    // The rows of the retrieve statement with the arguments bound as the definition's
    // `:name` host variables, in the order of its arguments. Answers the row count, or -1 after
    // raising dberror.
    template <class... A>
    long Retrieve(const A&... args) {
        return retrieve_with(rt::Args{rt::Value(args)...});
    }
    long retrieve_with(const rt::Args& args);
    // Writes deletes, then inserts and updates in row order, in one pass inside the caller's
    // transaction (no COMMIT). Answers 1, or -1 after raising dberror for the first failing
    // statement; then every buffer and status stays as it was.
    int Update(bool accept = true, bool reset = true);
    int reset_update();

    // --- Rows -------------------------------------------------------------------------------
    long InsertRow(long before);
    int DeleteRow(long row);
    int RowsCopy(long start, long end, Buffer from, Grid& target, long before, Buffer to);
    int rows_move(long start, long end, Buffer from, Grid& target, long before, Buffer to);
    int RowsDiscard(long start, long end, Buffer buffer);
    int Reset();
    long RowCount() const;
    long FilteredCount() const;
    long DeletedCount() const;
    long modified_count() const;

    // --- Items ------------------------------------------------------------------------------
    // Numbers answer a Decimal (or a null Decimal); a compute's name answers its value at the
    // row (footer aggregates ignore the row). A column of another type throws.
    rt::Value GetItemNumber(long row, std::string_view column, Buffer b = Buffer::Primary,
                            bool original = false) const;
    rt::Value GetItemNumber(long row, int column, Buffer b = Buffer::Primary,
                            bool original = false) const;
    rt::Value GetItemString(long row, std::string_view column, Buffer b = Buffer::Primary,
                            bool original = false) const;
    rt::Value GetItemString(long row, int column, Buffer b = Buffer::Primary,
                            bool original = false) const;
    rt::Value GetItemDate(long row, std::string_view column, Buffer b = Buffer::Primary,
                          bool original = false) const;
    // The value as it is stored, of any type.
    rt::Value GetItem(long row, std::string_view column, Buffer b = Buffer::Primary,
                      bool original = false) const;
    rt::Value GetItem(long row, int column, Buffer b = Buffer::Primary,
                      bool original = false) const;
    // 1, or -1 when the value cannot go into the column. Raises nothing; marks the row
    // modified only when the value changes.
    int SetItem(long row, std::string_view column, const rt::Value& value);
    int SetItem(long row, int column, const rt::Value& value);
    // column 0 answers the row status.
    RowStatus item_status(long row, int column, Buffer b) const;
    RowStatus item_status(long row, std::string_view column, Buffer b) const;
    int set_item_status(long row, int column, Buffer b, RowStatus status);
    // Object.Data[row, column] of the primary buffer; a value that does not fit throws.
    rt::Value ObjectData(long row, int column) const;
    void SetObjectData(long row, int column, const rt::Value& value);

    // --- Filter, sort, find, selection ------------------------------------------------------
    int SetFilter(std::string_view expression);
    int Filter();
    int SetSort(std::string_view spec);
    int Sort();
    // The first row from `from` to `to` (backwards when from > to) for which the expression is
    // true; 0 when none; -1 for an expression that does not compile.
    long Find(std::string_view expression, long from, long to);
    int SelectRow(long row, bool select);
    bool IsSelected(long row) const;
    long next_selected_row(long after) const;

    // --- Current cell and edit text ---------------------------------------------------------
    long GetRow() const { return row_; }
    int SetRow(long row);
    int ScrollToRow(long row);
    int GetColumn() const { return col_; }
    std::string column_name() const;
    int SetColumn(int column);
    int SetColumn(std::string_view column);
    std::string GetText() const;
    int set_text(std::string_view text);
    // The current cell's edit text was typed or set and is not yet accepted or dropped.
    bool edit_pending() const { return edit_touched_ && row_ > 0 && col_ > 0; }
    int AcceptText();
    // The checks a text typed into a cell passes before itemchanged, which a value read from a
    // file passes as well. typed_value reads the text as a value of the column's type within
    // its range (parse_for_column, number_fits); passes_validation evaluates the column's
    // validation rule at `row` with `text` as the edit text (true without a rule; a rule that
    // fails to evaluate refuses).
    bool typed_value(int column, std::string_view text, rt::Value& out) const;
    bool passes_validation(long row, int column, std::string_view text);

    // --- Composite reports -----------------------------------------------------------------
    // The nested report `name` (a report(...) object of the definition) as a grid of its own,
    // built from the named object it shows; null when there is none or the object is missing.
    // A composite's SetTransObject reaches its nested reports; its Retrieve retrieves each of
    // them with the arguments the report object names (nest_arguments: names of the
    // composite's arguments or literals), or with the composite's own arguments in order.
    // A nested report's failing query raises dberror on the composite's owner (the control
    // that shows the composite), as a failing query of the composite itself would.
    Grid* GetChild(std::string_view name);
    int GetChild(std::string_view name, Grid*& child);
    // The nested report `name`; a runtime error naming it when the definition has none.
    Grid& nested_report(std::string_view name);
    // The nested reports in the order of the definition (composite.h).
    std::vector<NestedReport> nested_reports();
    bool is_composite() const { return composite_; }

    // --- Report structure: groups, crosstab, pages ------------------------------------------
    // The definition's group levels (groups.h) and the row ranges of level n (from 1) over the
    // primary buffer in row order; empty for a level that does not exist. Aggregates
    // "for group n" use the same ranges.
    const std::vector<GroupLevel>& group_levels() const { return groups_; }
    std::vector<RowRange> group_ranges(int level) const;
    // The range of the level-n group that holds `row`; the whole buffer for a level that does
    // not exist.
    RowRange group_range(int level, long row) const;
    // A crosstab definition (crosstab.h): the grid shows the pivoted result, rebuilt by every
    // Retrieve; Describe and Modify act on the result, and changes to its row-key columns,
    // texts and settings are kept when the next Retrieve rebuilds it.
    // The column-key values of the last Retrieve, one per value column, ascending.
    std::vector<rt::Value> crosstab_column_values() const;
    // The pages the renderer laid out (report_pages.h); null: every row on page 1 of 1.
    void set_page_source(const PageSource* pages) {
        pages_ = pages;
        ++changes_;
    }
    const PageSource* page_source() const { return pages_; }

    // --- Printing ---------------------------------------------------------------------------
    // The grid's pages to the registered print service (print_hook.h), with its print
    // properties; -1 when there is none or the job fails.
    int Print();

    // --- Shared data ------------------------------------------------------------------------
    // This grid's rows become visible in `secondary` (which keeps its own current row).
    int ShareData(Grid& secondary);
    int share_data_off();

    // Column number for a name (0 when none).
    int column_number(std::string_view name) const;
    // The heading of a column: the text of the text object named "<column>_t", nullopt when
    // the definition has none.
    std::optional<std::string> column_heading(int column) const;
    // The column takes the focus: it has a display column with a tab order between 1 and 32765.
    bool column_editable(int column) const;

    // Where the grid's own messages go (a failed update nobody handled, a rejected value); by
    // default the Services of the thread's current rt::Runtime.
    void set_services(rt::Services* services) { services_ = services; }

  protected:
    // The owner's delivery of an event; a DataStore has none and answers 0.
    virtual long raise_event(std::string_view event, const rt::Args& args) { return 0; }
    // The grid's own Services, else those of the thread's current Runtime (null when none).
    virtual rt::Services* services() const;
    // The grid's own message box (the runtime's message for a failed update or a rejected
    // value).
    void own_message(std::string_view title, std::string_view text) const;

    enum class EditOutcome { Accepted, Rejected, RejectedMayMove };
    // Checks and stores the pending edit (rules 1 to 3 of events.h).
    EditOutcome accept_pending();
    // Moves the current cell; -1 when a pending edit keeps the focus.
    int change_cell(long row, int column, bool row_events, bool item_events);
    void drop_edit();

    // Row numbers of the current cell may shift when another view changes the shared rows.
    void clamp_current();

    // A run-time property the renderer keeps (the scroll positions): Describe answers it, but
    // it is no change of what the grid shows.
    void set_runtime_property(std::string_view property, long value);

  private:
    class Context;
    class Resolver;
    friend class Context;

    RowBuffers& buf() const { return data_->buffers; }
    void require_definition() const;
    int require_column(std::string_view name) const;
    void check_column(int column) const;
    void build_from(std::unique_ptr<Definition> def);
    // The rows this grid shows are about to be replaced: their version goes into changes_,
    // so that change_count() still grows.
    void retire_data();
    void retire_children();
    void build_expressions();
    void sync_computes();
    std::unique_ptr<Row> new_row() const;
    void detach_data();
    void own_data();
    // Values or rows of the shared data changed: every view drops its cached aggregates.
    void cell_changed(int column, long row);
    void rows_changed();
    void after_rows_removed();
    rt::Value read(long row, int column, Buffer b, bool original) const;
    rt::Value compute_at(int compute, long row) const;
    int store(long row, int column, Buffer b, const rt::Value& value);
    int first_editable_column() const;
    bool report_db_error(long code, const std::string& text, const std::string& sql, Buffer b,
                         long row);
    // The heading of the column that `table`.`column` of the database is written from.
    std::optional<std::string> db_column_heading(std::string_view table,
                                                 std::string_view column) const;
    void apply_filter();
    void apply_sort();

    std::unique_ptr<Definition> def_;
    std::vector<ColumnSpec> cols_;
    NameMap names_;  // column name -> number (1..n); compute name -> -(index in computes_ + 1)
    std::vector<int> tab_order_;
    UpdateSpec update_;
    std::string dataobject_;
    std::unique_ptr<Resolver> resolver_;
    std::unique_ptr<Context> ctx_;
    std::unique_ptr<ComputeSet> computes_;
    // Compiled with computes_ and destroyed before it.
    std::vector<std::unique_ptr<Expr>> validations_;
    std::unique_ptr<Expr> filter_expr_;
    std::vector<SortKey> sort_keys_;
    std::string filter_text_, sort_text_;
    bool filter_set_ = false, sort_set_ = false;

    std::unique_ptr<DataSet> own_;
    DataSet* data_ = nullptr;
    std::vector<Grid*> secondaries_;  // grids showing this grid's data
    Grid* primary_ = nullptr;         // the grid whose data this one shows

    db::Transaction* trans_ = nullptr;
    rt::Services* services_ = nullptr;
    std::map<std::string, std::string> runtime_props_;
    struct Child {
        std::string name;
        std::string nest_arguments;  // as the report object gives them
        std::unique_ptr<Grid> grid;  // null when the named object could not be built
    };
    std::vector<Child> children_;
    bool children_built_ = false;
    void build_children();
    long retrieve_children(const rt::Args& args);
    Grid* nest_parent_ = nullptr;  // the composite that holds this grid as a nested report
    bool composite_ = false;

    // Groups: the levels, their compiled `by` items (destroyed before computes_) and the
    // ranges cut at the last buffer version they were asked for. UI thread, like the grid.
    std::vector<GroupLevel> groups_;
    std::vector<std::unique_ptr<Expr>> group_keys_;
    std::vector<size_t> group_key_counts_;
    struct GroupCache {
        uint64_t version = 0;
        long rows = -1;
        std::vector<std::vector<RowRange>> ranges;
    };
    mutable GroupCache group_cache_;
    const std::vector<std::vector<RowRange>>& cut_groups_now() const;

    // Crosstab: the definition as written (source columns, templates) and its spec. UI thread.
    struct CrosstabState {
        Definition source;
        CrosstabSpec spec;
        std::vector<rt::Value> column_values;
    };
    std::unique_ptr<CrosstabState> crosstab_;
    long retrieve_crosstab(db::ResultSet& rs);
    void keep_result_changes();

    // Pages; computes in the header and footer bands answer page() with the current page.
    const PageSource* pages_ = nullptr;
    // Where each compute stands: a detail row (or a group band), the page's header or footer,
    // the report's summary.
    enum class ComputeBand : uint8_t { Row, Page, Summary };
    std::vector<ComputeBand> compute_band_;
    mutable bool page_band_eval_ = false;

    // change_count(): explicit changes, and the current cell and edit text it last saw.
    mutable uint64_t changes_ = 0;
    uint64_t data_changes_ = 0;  // the data_count() of rows no longer shown
    uint64_t definition_changes_ = 0;
    struct SeenCell {
        long row = 0;
        int col = 0;
        std::string text;
    };
    mutable SeenCell seen_cell_;

    long row_ = 0;
    int col_ = 0;
    std::string edit_text_;
    bool edit_touched_ = false;
    bool accepting_ = false;
    const std::string_view* validating_text_ = nullptr;
};

// A grid without a window: the same data API, no events of its own.
// Thread contract: UI thread only.
class DataStore final : public Grid {
  public:
    DataStore() = default;
    explicit DataStore(rt::Services* services) { set_services(services); }
    int SetRedraw(bool) { return 1; }
};

}  // namespace dw
