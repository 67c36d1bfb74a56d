// The grid engine: definition, expressions, rows, items, filter, sort, find, selection and
// shared data. Retrieve and Update are in retrieve.cpp, the current cell and the edit in
// edit.cpp.

#include "platform/grid/engine/datastore.h"

#include <algorithm>
#include <cassert>
#include <cctype>

#include "platform/grid/engine/dw_internal.h"
#include "platform/grid/syntax/properties.h"
#include "platform/runtime/error.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/services.h"

namespace dw {

// ---------------------------------------------------------------------------------------------
// Construction and definition.

Grid::Grid() {
    // Gives the grid an empty row set with no columns, so that data_ is set before any definition
    // arrives.
    own_data();
}

Grid::~Grid() {
    // Runs while own_ still exists: grids that show our rows read our buffer's version once more
    // as they get rows of their own, and a primary has to forget this grid.
    detach_data();
}

const Definition& Grid::definition() const {
    require_definition();
    return *def_;
}

void Grid::require_definition() const {
    if (!def_) throw rt::RuntimeError("数据窗口没有定义（未 Create 或 DataObject）");
}

int Grid::Create(std::string_view syntax) {
    std::string error;
    return Create(syntax, error);
}

// Works in two stages: the syntax and a possible crosstab are tried first, and only then does
// build_from take the old grid apart. On -1 `error` tells what was expected, and the former
// definition and rows are untouched.
int Grid::Create(std::string_view syntax, std::string& error) {
    std::unique_ptr<Definition> def;
    try {
        def = std::make_unique<Definition>(parse_definition(syntax));
    } catch (const SyntaxError& e) {
        error = "第 " + std::to_string(e.line) + " 行第 " + std::to_string(e.column) +
                " 列：应为 " + e.expected;
        return -1;
    }
    std::optional<CrosstabSpec> spec;
    try {
        spec = crosstab_spec(*def);
        if (spec) build_crosstab(*def, *spec, {});  // checks the names it uses
    } catch (const SyntaxError& e) {
        error = "交叉表定义无效：应为 " + e.expected;
        return -1;
    }
    error.clear();
    dataobject_.clear();
    if (spec) {
        auto state = std::make_unique<CrosstabState>();
        // The crosstab's own definition is kept as the source, while the grid runs on the
        // definition built from it. crosstab_ is set before build_from, so it is in place while
        // the new grid is built.
        state->source = std::move(*def);
        state->spec = std::move(*spec);
        CrosstabTable empty = build_crosstab(state->source, state->spec, {});
        crosstab_ = std::move(state);
        build_from(std::make_unique<Definition>(std::move(empty.definition)));
    } else {
        crosstab_.reset();
        build_from(std::move(def));
    }
    return 1;
}

int Grid::DataObject(std::string_view name) {
    std::string text;
    if (!detail::load_dataobject_text(name, text)) return -1;
    std::string error;
    if (Create(text, error) != 1) return -1;
    // Set last, because Create clears the name. A grid made straight from syntax therefore has
    // none.
    dataobject_ = std::string(name);
    return 1;
}

// Installs a definition and resets what was derived from the former one. The order matters: shared
// rows are detached while the old buffer exists, own_data needs the new cols_ for the row width,
// and expressions are compiled last, when columns, names and rows are in place.
void Grid::build_from(std::unique_ptr<Definition> def) {
    ++changes_;
    ++definition_changes_;
    detach_data();
    // Expressions refer to the old columns: drop them before the definition goes.
    sort_keys_.clear();
    filter_expr_.reset();
    validations_.clear();
    group_keys_.clear();
    computes_.reset();
    // Must come before the clear, since it reads the counts of the child grids that are about to
    // go.
    retire_children();
    children_.clear();
    children_built_ = false;
    def_ = std::move(def);
    composite_ = dw::is_composite(*def_);
    groups_ = dw::group_levels(*def_);
    group_cache_ = {};
    cols_.clear();
    for (const Column& c : def_->table.columns) cols_.push_back(detail::column_spec(c));
    update_.table = def_->table.update_table;
    // A number outside the range goes to the nearest end before the cast: -1 becomes 0 and 7
    // becomes 2.
    update_.where = static_cast<WhereMode>(std::clamp(def_->table.update_where, 0, 2));
    update_.key_in_place = def_->table.update_key_in_place;
    names_.clear();
    // Columns are numbered from 1, so positive entries are columns; build_expressions adds the
    // computes as negative ones. emplace keeps the first of two equal names.
    for (size_t i = 0; i < cols_.size(); ++i)
        names_.emplace(cols_[i].name, static_cast<int>(i + 1));
    tab_order_.assign(cols_.size(), 0);
    for (size_t i = 0; i < def_->table.columns.size(); ++i) {
        const Element* obj = def_->column_object(static_cast<int>(i + 1));
        // A column with no object in the layout, or with no tabsequence, gets 0 and so cannot be
        // edited.
        tab_order_[i] = obj ? static_cast<int>(obj->props.get_long("tabsequence", 0)) : 0;
    }
    filter_text_ = def_->table.extra.get("filter");
    sort_text_ = def_->table.extra.get("sort");
    filter_set_ = !filter_text_.empty();
    sort_set_ = !sort_text_.empty();
    row_ = 0;
    col_ = 0;
    edit_text_.clear();
    edit_touched_ = false;
    own_data();
    // A composite shows one row: its computed fields (the page text) are read at row 1.
    if (composite_) buf().rows(Buffer::Primary).push_back(std::make_unique<Row>(0));
    build_expressions();
}

// Compiles everything again from its text; def_, cols_, groups_ and the filter and sort texts must
// already be set. Old expressions are dropped before the resolver and context are replaced, and
// the new ComputeSet is made after the resolver it refers to.
void Grid::build_expressions() {
    sort_keys_.clear();
    filter_expr_.reset();
    validations_.clear();
    group_keys_.clear();
    group_key_counts_.clear();
    group_cache_ = {};
    computes_.reset();
    // Removes the computes of the last build and keeps the columns. erase answers the next entry,
    // which keeps the loop's iterator valid.
    for (auto it = names_.begin(); it != names_.end();) {
        it = it->second < 0 ? names_.erase(it) : std::next(it);
    }
    resolver_ = std::make_unique<Resolver>(*this);
    ctx_ = std::make_unique<Context>(*this);
    computes_ = std::make_unique<ComputeSet>(*resolver_);
    int unnamed = 0;
    compute_band_.clear();
    for (const Element& e : def_->objects) {
        if (!iequals(e.kind, "compute")) continue;
        std::string name = e.name();
        if (name.empty()) name = "compute_" + std::to_string(++unnamed);
        int k = computes_->add(name, e.props.get("expression"));
        // Compute k is stored as -(k + 1), because index 0 has no negative of its own: compute 0
        // becomes -1 and compute 2 becomes -3, which GetItem turns back into 2.
        names_.emplace(name, -(k + 1));  // a column of the same name wins
        std::string band = e.band();
        // Kept in the order of the computes, so compute_at can look up a band by compute number. A
        // band other than header, footer or summary counts as a row band.
        compute_band_.push_back(iequals(band, "header") || iequals(band, "footer")
                                    ? ComputeBand::Page
                                : iequals(band, "summary") ? ComputeBand::Summary
                                                           : ComputeBand::Row);
    }
    // A compute whose expression does not compile answers null; the others still work, so a
    // grid with one broken footer keeps every other sum.
    computes_->compile_all();
    // One slot for each column; it stays null when the column has no rule or its rule does not
    // compile.
    validations_.resize(cols_.size());
    for (size_t i = 0; i < cols_.size(); ++i) {
        if (cols_[i].validation.empty()) continue;
        ExprResult r = computes_->compile(cols_[i].validation);
        if (r.ok()) validations_[i] = std::move(r.expr);
    }
    if (filter_set_) {
        ExprResult r = computes_->compile(filter_text_);
        // If the text does not compile, filter_expr_ stays null and apply_filter leaves all rows
        // in the primary buffer.
        if (r.ok()) filter_expr_ = std::move(r.expr);
    }
    if (sort_set_) detail::compile_sort(*computes_, sort_text_, sort_keys_);
    // A `by` item that does not compile never breaks its group.
    for (const GroupLevel& g : groups_) {
        // The keys of all levels lie one after another in group_keys_, and the counts tell where
        // each level ends. Levels with 2 and 1 items give counts 2 and 1, so the third key belongs
        // to the second level. A null holds the place of an item that failed.
        group_key_counts_.push_back(g.by.size());
        for (const std::string& item : g.by) {
            ExprResult r = computes_->compile(item);
            group_keys_.push_back(r.ok() ? std::move(r.expr) : nullptr);
        }
    }
}

void Grid::sync_computes() {
    // Modify may change a compute's expression, add or remove computes and change rules.
    std::vector<std::pair<std::string, std::string>> now;
    for (const Element& e : def_->objects) {
        if (iequals(e.kind, "compute")) now.emplace_back(e.name(), e.props.get("expression"));
    }
    // Decides how much to redo. With the same computes in the same order and unchanged rules, only
    // the changed expression texts are set again; any other difference rebuilds all expressions.
    bool same_set = static_cast<int>(now.size()) == computes_->size();
    for (size_t k = 0; same_set && k < now.size(); ++k) {
        if (!iequals(now[k].first, computes_->name(static_cast<int>(k)))) same_set = false;
    }
    bool rules_same = true;
    for (size_t i = 0; i < cols_.size() && i < def_->table.columns.size(); ++i) {
        if (cols_[i].validation != def_->table.columns[i].validation) rules_same = false;
    }
    if (!same_set || !rules_same) {
        for (size_t i = 0; i < cols_.size() && i < def_->table.columns.size(); ++i) {
            cols_[i].validation = def_->table.columns[i].validation;
        }
        // Needs the rules copied above, since it compiles from cols_ and not from the definition.
        // It also compiles the filter and sort again from their kept texts.
        build_expressions();
    } else {
        for (size_t k = 0; k < now.size(); ++k) {
            if (now[k].second != computes_->text(static_cast<int>(k))) {
                computes_->set_expression(static_cast<int>(k), now[k].second);
            }
        }
    }
    // Totals are cached in each grid that shows these rows, so all of them are dropped, also when
    // the change touched no compute.
    for (Grid* v : data_->views) {
        if (v->computes_) v->computes_->aggregates().invalidate_all();
    }
}

std::string Grid::Describe(std::string_view request) {
    require_definition();
    PropertyHooks hooks;
    // A value set at run time comes first, then "0" for a scroll property not yet set; nullopt
    // leaves the answer to dw::Describe. Keys are lower case, as in Modify and
    // set_runtime_property.
    hooks.describe = [this](std::string_view p) -> std::optional<std::string> {
        auto it = runtime_props_.find(to_lower(p));
        if (it != runtime_props_.end()) return it->second;
        if (detail::is_scroll_property(p)) return std::string("0");
        return std::nullopt;
    };
    return dw::Describe(*def_, request, hooks);
}

std::string Grid::Modify(std::string_view request) {
    require_definition();
    PropertyHooks hooks;
    // Scroll properties are kept in runtime_props_ instead of the definition. Returning false
    // passes on all other properties.
    hooks.modify = [this](std::string_view p, std::string_view value) {
        if (!detail::is_scroll_property(p)) return false;
        runtime_props_[to_lower(p)] = std::to_string(rt::Long(value));
        return true;
    };
    // Compiled only as a test, with the result thrown away; an empty answer means the expression
    // is good.
    hooks.check_expression = [this](std::string_view text) -> std::string {
        ExprResult r = computes_->compile(text);
        return r.ok() ? std::string() : r.error.message();
    };
    std::string answer = dw::Modify(*def_, request, hooks);
    // Done whatever the answer is, so a refused request also raises both counts and brings the
    // expressions in line.
    ++changes_;
    ++definition_changes_;
    sync_computes();
    return answer;
}

void Grid::set_runtime_property(std::string_view property, long value) {
    runtime_props_[to_lower(property)] = std::to_string(value);
}

uint64_t Grid::change_count() const {
    // The current cell and the edit text are assigned in many places that count nothing. They are
    // compared here with what the last call saw, and a difference counts as one change however
    // many moves lay between.
    if (row_ != seen_cell_.row || col_ != seen_cell_.col || edit_text_ != seen_cell_.text) {
        seen_cell_ = SeenCell{row_, col_, edit_text_};
        ++changes_;
    }
    uint64_t n = changes_ + (data_ ? buf().version() : 0);
    for (const Child& c : children_) {
        if (c.grid) n += c.grid->change_count();
    }
    return n;
}

uint64_t Grid::data_count() const {
    // Like change_count but built on data_changes_, so moving the current cell, typing or
    // selecting a row does not raise it.
    uint64_t n = data_changes_ + (data_ ? buf().version() : 0);
    for (const Child& c : children_) {
        if (c.grid) n += c.grid->data_count();
    }
    return n;
}

// Carries the old buffer's version into the grid's own counts before the buffer is replaced. With
// changes_ 5 and version 7 the total was 12; it becomes 13 with a new buffer at version 0. Without
// this the total could fall back to a number a caller has already seen.
void Grid::retire_data() {
    if (data_) {
        changes_ += buf().version() + 1;
        data_changes_ += buf().version() + 1;
    }
}

// Does for child grids what retire_data does for rows: a child at 9 leaves its 9 behind in the
// totals, and 1 is added so that losing the children shows as a change.
void Grid::retire_children() {
    for (const Child& c : children_) {
        if (c.grid) {
            changes_ += c.grid->change_count();
            data_changes_ += c.grid->data_count();
        }
    }
    ++changes_;
    ++data_changes_;
}

std::string Grid::SetObjectProperty(std::string_view object, std::string_view property,
                                    std::string_view value) {
    // Both names are pasted into the request text, so anything but a plain identifier could change
    // what the request says. The value is quoted for the same reason.
    if (!is_identifier(object) || !is_identifier(property)) {
        throw rt::RuntimeError("对象或属性名无效：" + std::string(object) + "." +
                               std::string(property));
    }
    return Modify(std::string(object) + "." + std::string(property) + "=" + quote(value));
}

std::string Grid::ObjectProperty(std::string_view object, std::string_view property) {
    // Reading answers "!" for an impossible name, where SetObjectProperty throws.
    if (!is_identifier(object) || !is_identifier(property)) return "!";
    return Describe(std::string(object) + "." + std::string(property));
}

// ---------------------------------------------------------------------------------------------
// Columns.

int Grid::column_number(std::string_view name) const {
    auto it = names_.find(name);
    // names_ holds computes too, as negative numbers. They answer 0 like an unknown name, so
    // require_column refuses them.
    return it == names_.end() || it->second < 0 ? 0 : it->second;
}

std::optional<std::string> Grid::column_heading(int column) const {
    check_column(column);
    // The heading of a column is the text object named after it with "_t" added: for prj_hname
    // that is prj_hname_t. Without such an object, or when it is not a text, there is no heading.
    const Element* text = def_->object(cols_[static_cast<size_t>(column - 1)].name + "_t");
    if (!text || !iequals(text->kind, "text")) return std::nullopt;
    return text->props.get("text");
}

int Grid::require_column(std::string_view name) const {
    require_definition();
    int c = column_number(name);
    if (c == 0) throw rt::RuntimeError("列名不存在：" + std::string(name));
    return c;
}

void Grid::check_column(int column) const {
    require_definition();
    if (column < 1 || column > static_cast<int>(cols_.size())) {
        throw rt::RuntimeError("列号不存在：" + std::to_string(column));
    }
}

bool Grid::column_editable(int column) const {
    if (column < 1 || column > static_cast<int>(tab_order_.size())) return false;
    int t = tab_order_[static_cast<size_t>(column - 1)];
    // A tab value of 0 or less, or of 32766 and above, bars editing; first_editable_column uses
    // the same limits.
    return t > 0 && t < 32766;
}

int Grid::first_editable_column() const {
    int best = 0, best_tab = 0;
    for (size_t i = 0; i < tab_order_.size(); ++i) {
        int t = tab_order_[i];
        // The lowest tab value wins, not the first column: tab values 20, 0, 10 give column 3. On
        // a tie the earlier column stays, and 0 means that none can be edited.
        if (t > 0 && t < 32766 && (best == 0 || t < best_tab)) {
            best = static_cast<int>(i + 1);
            best_tab = t;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------------------------
// Shared data.

void Grid::own_data() {
    // Has to come first: the next line frees the old own rows, and for a grid that showed
    // another's rows data_ is about to leave them.
    retire_data();
    own_ = std::make_unique<DataSet>(cols_.size());
    data_ = own_.get();
    data_->views = {this};
}

// Ends sharing in both directions: grids that show our rows get empty ones, and if we show
// another's rows we leave them. Callers must run it while the old rows still exist.
void Grid::detach_data() {
    // Grids showing our rows get empty rows of their own.
    std::vector<Grid*> secondaries = std::move(secondaries_);
    // The language does not promise that a moved-from vector is empty, so it is cleared.
    secondaries_.clear();
    for (Grid* s : secondaries) {
        s->primary_ = nullptr;
        // The secondary's data_ still points to our buffer here; own_data reads its version before
        // switching over.
        s->own_data();
        s->row_ = 0;
        s->drop_edit();
        if (s->computes_) s->computes_->aggregates().invalidate_all();
    }
    if (primary_) {
        auto& v = primary_->secondaries_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        auto& views = data_->views;
        views.erase(std::remove(views.begin(), views.end(), this), views.end());
        primary_ = nullptr;
        // Read before data_ is cleared. After this branch the grid has no rows at all, so a caller
        // that goes on using it must call own_data or set data_ itself.
        retire_data();
        data_ = nullptr;
    }
}

int Grid::ShareData(Grid& secondary) {
    if (&secondary == this || !def_ || !secondary.def_) return -1;
    // The grids need the same number of columns with the same kinds, place by place; names may
    // differ. Nothing has changed yet when -1 is returned.
    if (secondary.cols_.size() != cols_.size()) return -1;
    for (size_t i = 0; i < cols_.size(); ++i) {
        if (secondary.cols_[i].kind != cols_[i].kind) return -1;
    }
    // Sharing never forms a chain. If A shares with B and B then shares with C, C becomes a
    // secondary of A. A secondary that tries to share back to its own primary is refused below.
    Grid* owner = primary_ ? primary_ : this;
    if (&secondary == owner) return -1;
    // If the secondary showed another grid's rows, detach_data has already carried over their
    // count and left data_ null, so retire_data adds nothing. Otherwise its own rows are counted
    // here, before own_ frees them.
    secondary.detach_data();
    secondary.retire_data();
    secondary.own_.reset();
    secondary.data_ = owner->data_;
    secondary.primary_ = owner;
    owner->secondaries_.push_back(&secondary);
    owner->data_->views.push_back(&secondary);
    secondary.drop_edit();
    secondary.row_ = secondary.RowCount() > 0 ? 1 : 0;
    if (secondary.row_ > 0 && secondary.col_ == 0)
        secondary.col_ = secondary.first_editable_column();
    if (secondary.computes_) secondary.computes_->aggregates().invalidate_all();
    return 1;
}

int Grid::share_data_off() {
    // There is nothing to end when the grid neither shows another's rows nor lends out its own.
    if (!primary_ && secondaries_.empty()) return -1;
    if (primary_) {
        detach_data();
        own_data();
        row_ = 0;
        drop_edit();
        if (computes_) computes_->aggregates().invalidate_all();
    } else {
        detach_data();
    }
    return 1;
}

void Grid::cell_changed(int column, long row) {
    // Row::set does not raise the version, so it is done here. The aggregates count columns from
    // 0, hence column - 1 below.
    buf().touch();
    for (Grid* v : data_->views) {
        if (v->computes_) v->computes_->aggregates().invalidate(column - 1, row);
    }
}

void Grid::rows_changed() {
    buf().touch();
    for (Grid* v : data_->views) {
        if (v->computes_) v->computes_->aggregates().invalidate_all();
        // Other grids on these rows are put right at once, but this grid's current row is left to
        // the caller: DeleteRow chooses it and raises an event, Reset sets it to 0.
        if (v != this) v->clamp_current();
    }
}

void Grid::clamp_current() {
    long n = RowCount();
    const long old_row = row_;
    const int old_col = col_;
    // With 3 rows left, current row 5 becomes 3. Row 0 becomes 1 as soon as there is a row, and
    // stays 0 when there is none.
    if (row_ > n) row_ = n;
    if (row_ == 0 && n > 0) row_ = 1;
    if (row_ > 0 && col_ == 0) col_ = first_editable_column();
    // The edit text follows the cell that is now current.
    if (row_ != old_row || col_ != old_col) drop_edit();
}

void Grid::after_rows_removed() {
    rows_changed();
    clamp_current();
}

// ---------------------------------------------------------------------------------------------
// Rows.

std::unique_ptr<Row> Grid::new_row() const {
    auto r = std::make_unique<Row>(cols_.size());
    for (size_t i = 0; i < cols_.size(); ++i) r->values[i] = initial_value(cols_[i]);
    // The initial values count as originals and no item is flagged, so an untouched new row is not
    // in modified_count; the first SetItem that changes a value makes it NewModified.
    r->originals = r->values;
    r->status = RowStatus::New;
    return r;
}

long Grid::InsertRow(long before) {
    require_definition();
    long n = RowCount();
    // 0 and n + 1 both append; anything outside that range answers -1 with nothing inserted.
    if (before < 0 || before > n + 1) return -1;
    long at = buf().insert(Buffer::Primary, before == 0 ? 0 : before, new_row());
    rows_changed();
    clamp_current();
    return at;
}

int Grid::DeleteRow(long row) {
    require_definition();
    // 0 means the current row. If there is none, row stays 0 and the next test answers -1.
    if (row == 0) row = row_;
    if (!buf().valid(Buffer::Primary, row)) return -1;
    // Noted before the row goes, because afterwards the same number stands for the row that moved
    // up.
    bool current = row == row_;
    if (current) drop_edit();
    auto r = buf().take(Buffer::Primary, row);
    r->selected = false;
    buf().insert(Buffer::Delete, 0, std::move(r));
    rows_changed();
    long n = RowCount();
    if (current) {
        // Deleting row 2 of 3 leaves 2, now the former row 3; deleting row 3 gives 2, and the only
        // row gives 0. The event follows even when the number stays the same, since another row is
        // current.
        row_ = std::min(row_, n);
        if (row_ > 0 && col_ == 0) col_ = first_editable_column();
        raise_event(event::kRowFocusChanged, {rt::Value(static_cast<int64_t>(row_))});
    } else {
        clamp_current();
    }
    return 1;
}

namespace {

bool valid_range(const RowBuffers& b, Buffer buffer, long start, long end) {
    return start >= 1 && end >= start && end <= b.count(buffer);
}

// Makes a row for another grid by column position. Columns the source lacks and values that cannot
// be converted become null. All items are flagged and the originals are null, so the copy counts
// as a new, changed row whatever the status of the source.
std::unique_ptr<Row> copy_into(const Row& src, const std::vector<ColumnSpec>& to) {
    auto r = std::make_unique<Row>(to.size());
    for (size_t i = 0; i < to.size(); ++i) {
        rt::Value v = rt::Value::null(to[i].kind);
        if (i < src.values.size()) {
            if (!convert_to_column(to[i], src.values[i], v)) v = rt::Value::null(to[i].kind);
        }
        r->values[i] = v;
        r->originals[i] = rt::Value::null(to[i].kind);
        r->item_modified[i] = 1;
    }
    r->status = RowStatus::NewModified;
    return r;
}

}  // namespace

int Grid::RowsCopy(long start, long end, Buffer from, Grid& target, long before, Buffer to) {
    require_definition();
    target.require_definition();
    if (!valid_range(buf(), from, start, end) || before < 0) return -1;
    // All copies are made before the first insert: the target may be this same grid, where
    // inserting would shift the rows still to be read.
    std::vector<std::unique_ptr<Row>> copies;
    for (long i = start; i <= end; ++i)
        copies.push_back(copy_into(buf().at(from, i), target.cols_));
    long pos = before;
    for (auto& r : copies) {
        long at = target.buf().insert(to, pos, std::move(r));
        // Each row goes after the one before it, which keeps their order. Appending to 4 rows
        // gives 5, then 6, since a position past the end appends.
        pos = at + 1;
    }
    target.rows_changed();
    target.clamp_current();
    return 1;
}

int Grid::rows_move(long start, long end, Buffer from, Grid& target, long before, Buffer to) {
    require_definition();
    target.require_definition();
    if (!valid_range(buf(), from, start, end) || before < 0) return -1;
    bool same_data = target.data_ == data_;
    if (same_data && from == to) {
        // Moving rows within one buffer: take them out, then insert at the place counted
        // after the removal.
        if (before > start && before <= end + 1) return 1;
    }
    if (from == Buffer::Primary && row_ >= start && row_ <= end) drop_edit();
    std::vector<std::unique_ptr<Row>> moved;
    // Taken from the last row to the first so that the lower numbers stay valid; inserting at the
    // front restores the order.
    for (long i = end; i >= start; --i) moved.insert(moved.begin(), buf().take(from, i));
    long pos = before;
    // The removal moves the target up by the size of the block. Moving rows 2 to 3 before row 6
    // takes out two rows, so they go in at 4, still before the former row 6.
    if (same_data && from == to && before > end) pos = before - (end - start + 1);
    for (auto& r : moved) {
        // On shared data the row itself moves, with its status, flags and originals. Into other
        // data a fresh copy goes, and the source row is destroyed without passing through the
        // delete buffer.
        std::unique_ptr<Row> row = same_data ? std::move(r) : copy_into(*r, target.cols_);
        if (to == Buffer::Delete) row->selected = false;
        long at = target.buf().insert(to, pos, std::move(row));
        pos = at + 1;
    }
    rows_changed();
    clamp_current();
    if (!same_data) {
        target.rows_changed();
        target.clamp_current();
    }
    return 1;
}

int Grid::RowsDiscard(long start, long end, Buffer buffer) {
    require_definition();
    if (!valid_range(buf(), buffer, start, end)) return -1;
    if (buffer == Buffer::Primary && row_ >= start && row_ <= end) drop_edit();
    // take hands over each row and the result is dropped, which destroys it. Nothing goes to the
    // delete buffer. Going downward keeps the remaining numbers valid.
    for (long i = end; i >= start; --i) buf().take(buffer, i);
    after_rows_removed();
    return 1;
}

int Grid::Reset() {
    drop_edit();
    // Empties all three buffers, for every grid that shares them; the loop below then takes away
    // the current row and the edit in each of those grids.
    buf().clear();
    rows_changed();
    row_ = 0;
    for (Grid* v : data_->views) {
        v->row_ = 0;
        v->drop_edit();
    }
    return 1;
}

long Grid::RowCount() const {
    // data_ is null between detach_data and the next own_data, so the counts answer 0 then.
    return data_ ? buf().count(Buffer::Primary) : 0;
}
long Grid::FilteredCount() const {
    return data_ ? buf().count(Buffer::Filter) : 0;
}
long Grid::DeletedCount() const {
    return data_ ? buf().count(Buffer::Delete) : 0;
}
long Grid::modified_count() const {
    return data_ ? buf().modified_count() : 0;
}

// ---------------------------------------------------------------------------------------------
// Items.

rt::Value Grid::read(long row, int column, Buffer b, bool original) const {
    // at() throws for a missing row. The column is not checked here, so callers must pass a valid
    // number.
    const Row& r = buf().at(b, row);
    const auto& vals = original ? r.originals : r.values;
    return vals[static_cast<size_t>(column - 1)];
}

rt::Value Grid::compute_at(int compute, long row) const {
    size_t k = static_cast<size_t>(compute);
    const ComputeBand band = k < compute_band_.size() ? compute_band_[k] : ComputeBand::Row;
    const bool page_band = band == ComputeBand::Page;
    // A header or footer compute (the page text) stands on every page, and a summary compute
    // (a report total) once at the end, also on the one page of a report without rows: both
    // can be read at row 1 of an empty report.
    const bool empty_report =
        band != ComputeBand::Row && row == 1 && RowCount() == 0;
    // In a grid without rows, row 1 passes for a page or summary compute and throws for a compute
    // of a row band.
    if (!buf().valid(Buffer::Primary, row) && !empty_report) {
        throw rt::RuntimeError("行号无效：" + std::to_string(row));
    }
    const Expr* e = computes_->expr(compute);
    if (!e) return rt::Value();
    // A compute of the header or footer band stands on the current page, not on its row's.
    struct PageBand {
        bool& flag;
        bool old;
        ~PageBand() { flag = old; }
    } guard{page_band_eval_, page_band_eval_};
    // Set only for the time of the evaluation. The guard puts back the former value, also when
    // eval throws, so an evaluation inside another one does not disturb the outer flag.
    page_band_eval_ = page_band;
    return e->eval(*ctx_, row);
}

namespace {

// Long and Boolean values come back as Decimal, true being 1.0, so the caller gets one kind; a
// null stays a null of that kind. Text and dates throw.
rt::Value as_number(const rt::Value& v, std::string_view column) {
    if (v.is_null()) return rt::Value::null(rt::Kind::Decimal);
    if (v.kind() == rt::Kind::Long || v.kind() == rt::Kind::Decimal)
        return rt::Value(v.as_double());
    if (v.kind() == rt::Kind::Boolean) return rt::Value(v.as_bool() ? 1.0 : 0.0);
    throw rt::RuntimeError("列 " + std::string(column) + " 不是数值列");
}

rt::Value as_text(const rt::Value& v, std::string_view column) {
    if (v.is_null()) return rt::Value::null(rt::Kind::String);
    if (v.kind() == rt::Kind::String) return v;
    throw rt::RuntimeError("列 " + std::string(column) + " 不是字符列");
}

}  // namespace

rt::Value Grid::GetItem(long row, std::string_view column, Buffer b, bool original) const {
    require_definition();
    auto it = names_.find(column);
    if (it == names_.end()) throw rt::RuntimeError("列名不存在：" + std::string(column));
    // Positive numbers are columns and can be read from any buffer, current or original. Computes
    // exist only for the primary buffer, and for them `original` makes no difference.
    if (it->second > 0) return read(row, it->second, b, original);
    if (b != Buffer::Primary) throw rt::RuntimeError("计算列只能在主缓冲区读取");
    return compute_at(-it->second - 1, row);
}

rt::Value Grid::GetItem(long row, int column, Buffer b, bool original) const {
    check_column(column);
    return read(row, column, b, original);
}

rt::Value Grid::GetItemNumber(long row, std::string_view column, Buffer b, bool original) const {
    return as_number(GetItem(row, column, b, original), column);
}

rt::Value Grid::GetItemNumber(long row, int column, Buffer b, bool original) const {
    return as_number(GetItem(row, column, b, original), std::to_string(column));
}

rt::Value Grid::GetItemString(long row, std::string_view column, Buffer b, bool original) const {
    return as_text(GetItem(row, column, b, original), column);
}

rt::Value Grid::GetItemString(long row, int column, Buffer b, bool original) const {
    return as_text(GetItem(row, column, b, original), std::to_string(column));
}

rt::Value Grid::GetItemDate(long row, std::string_view column, Buffer b, bool original) const {
    rt::Value v = GetItem(row, column, b, original);
    if (v.is_null()) return rt::Value::null(rt::Kind::Date);
    if (v.kind() == rt::Kind::Date) return v;
    // A DateTime gives its date part; text that looks like a date still throws.
    if (v.kind() == rt::Kind::DateTime) return rt::Value(v.as_datetime().date);
    throw rt::RuntimeError("列 " + std::string(column) + " 不是日期列");
}

// The common path of SetItem and SetObjectData: convert, compare, then tell the views. A value of
// the wrong type answers -1 and leaves the row alone, while a missing row throws from at().
int Grid::store(long row, int column, Buffer b, const rt::Value& value) {
    Row& r = buf().at(b, row);
    rt::Value v;
    if (!convert_to_column(cols_[static_cast<size_t>(column - 1)], value, v)) return -1;
    // An equal value still answers 1 but flags nothing and raises no version.
    if (r.set(static_cast<size_t>(column - 1), std::move(v))) {
        if (b == Buffer::Primary) {
            cell_changed(column, row);
        } else {
            buf().touch();
        }
    }
    // The current cell shows the stored value (a pending edit of it is not touched).
    if (b == Buffer::Primary && row == row_ && column == col_ && !edit_touched_) {
        edit_text_ = rt::String(r.values[static_cast<size_t>(column - 1)]);
    }
    return 1;
}

int Grid::SetItem(long row, std::string_view column, const rt::Value& value) {
    return store(row, require_column(column), Buffer::Primary, value);
}

int Grid::SetItem(long row, int column, const rt::Value& value) {
    check_column(column);
    return store(row, column, Buffer::Primary, value);
}

rt::Value Grid::ObjectData(long row, int column) const {
    return GetItem(row, column, Buffer::Primary, false);
}

void Grid::SetObjectData(long row, int column, const rt::Value& value) {
    check_column(column);
    // An assignment has no return code to test, so the -1 of store becomes an exception here.
    if (store(row, column, Buffer::Primary, value) != 1) {
        throw rt::RuntimeError("Object.Data 赋值类型不符：列 " + cols_[column - 1].name);
    }
}

RowStatus Grid::item_status(long row, int column, Buffer b) const {
    require_definition();
    const Row& r = buf().at(b, row);
    // Column 0 asks for the row's own status. A single item is only ever DataModified or
    // NotModified, also in a new row.
    if (column == 0) return r.status;
    check_column(column);
    if (r.item_modified[static_cast<size_t>(column - 1)]) return RowStatus::DataModified;
    return RowStatus::NotModified;
}

RowStatus Grid::item_status(long row, std::string_view column, Buffer b) const {
    return item_status(row, require_column(column), b);
}

// Changes flags and status without changing a value. Column 0 addresses the row and takes all four
// statuses; a column number takes only the two an item can have, and the others answer -1.
int Grid::set_item_status(long row, int column, Buffer b, RowStatus status) {
    require_definition();
    Row& r = buf().at(b, row);
    if (column == 0) {
        switch (status) {
            case RowStatus::NotModified:
                if (r.is_new()) {
                    // A new row made NotModified is no longer written; it stays new.
                    std::fill(r.item_modified.begin(), r.item_modified.end(), 0);
                    r.status = RowStatus::New;
                } else {
                    // Also makes the current values the originals, so the values as retrieved are
                    // lost for this row.
                    r.reset_update();
                }
                break;
            case RowStatus::DataModified:
                if (r.is_new()) {
                    // A new row stays new; plain DataModified would lose the fact that it is not
                    // yet stored.
                    r.status = RowStatus::NewModified;
                } else {
                    r.status = RowStatus::DataModified;
                }
                break;
            case RowStatus::New:
                std::fill(r.item_modified.begin(), r.item_modified.end(), 0);
                r.status = RowStatus::New;
                break;
            case RowStatus::NewModified:
                r.status = RowStatus::NewModified;
                break;
        }
        buf().touch();
        return 1;
    }
    check_column(column);
    size_t i = static_cast<size_t>(column - 1);
    if (status == RowStatus::DataModified) {
        r.item_modified[i] = 1;
        // The flagged item pulls the row along: NotModified becomes DataModified and New becomes
        // NewModified.
        if (r.status == RowStatus::NotModified) r.status = RowStatus::DataModified;
        if (r.status == RowStatus::New) r.status = RowStatus::NewModified;
    } else if (status == RowStatus::NotModified) {
        r.item_modified[i] = 0;
        // The current value becomes the original, as reset_update does for the whole row.
        r.originals[i] = r.values[i];
        bool any = std::any_of(r.item_modified.begin(), r.item_modified.end(),
                               [](uint8_t m) { return m != 0; });
        // The row is unmodified again only when its last flagged item is cleared. A NewModified
        // row keeps its status even with no flags left.
        if (!any && r.status == RowStatus::DataModified) r.status = RowStatus::NotModified;
    } else {
        return -1;
    }
    buf().touch();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Filter, sort, find, selection.

int Grid::SetFilter(std::string_view expression) {
    require_definition();
    std::string text(expression);
    // A blank text removes the filter. As with a new one, rows move only when apply_filter runs.
    if (detail::blank(text)) {
        filter_expr_.reset();
        filter_text_.clear();
        filter_set_ = false;
        return 1;
    }
    ExprResult r = computes_->compile(text);
    // Tested before any member is set, so a bad expression leaves the former filter in force.
    if (!r.ok()) return -1;
    filter_expr_ = std::move(r.expr);
    filter_text_ = text;
    filter_set_ = true;
    return 1;
}

void Grid::apply_filter() {
    auto& primary = buf().rows(Buffer::Primary);
    auto& filtered = buf().rows(Buffer::Filter);
    // Rows come back from the filter buffer first, at the end of the primary buffer.
    for (auto& r : filtered) primary.push_back(std::move(r));
    filtered.clear();
    // The old rows are back, so totals cached for the smaller set must go before the filter
    // expression reads any.
    buf().touch();
    for (Grid* v : data_->views) {
        if (v->computes_) v->computes_->aggregates().invalidate_all();
    }
    if (!filter_expr_) return;
    // All rows are judged before the first one moves: an expression may look at other rows or
    // totals, and these must still see the full set.
    std::vector<uint8_t> keep(primary.size(), 1);
    for (size_t i = 0; i < primary.size(); ++i) {
        keep[i] = filter_expr_->eval_condition(*ctx_, static_cast<int64_t>(i + 1)) ? 1 : 0;
    }
    std::vector<std::unique_ptr<Row>> stay;
    for (size_t i = 0; i < primary.size(); ++i) {
        if (keep[i]) {
            stay.push_back(std::move(primary[i]));
        } else {
            filtered.push_back(std::move(primary[i]));
        }
    }
    // Rows keep their order within each part. The callers still have to run rows_changed, because
    // totals cached during the evaluation belong to the full set.
    primary = std::move(stay);
}

int Grid::Filter() {
    require_definition();
    drop_edit();
    apply_filter();
    after_rows_removed();
    return 1;
}

int Grid::SetSort(std::string_view spec) {
    require_definition();
    std::vector<SortKey> keys;
    std::string text(spec);
    // Compiled into a local list, so a bad text answers -1 and keeps the old sort. A blank text
    // leaves the list empty, which removes the sort.
    if (!detail::blank(text) && !detail::compile_sort(*computes_, text, keys)) return -1;
    sort_keys_ = std::move(keys);
    sort_text_ = text;
    sort_set_ = !sort_keys_.empty();
    return 1;
}

void Grid::apply_sort() {
    if (sort_keys_.empty()) return;
    auto& primary = buf().rows(Buffer::Primary);
    size_t n = primary.size();
    // Evaluate every key once per row, then order the rows stably.
    std::vector<std::vector<rt::Value>> keys(n);
    for (size_t i = 0; i < n; ++i) {
        for (const SortKey& k : sort_keys_) {
            keys[i].push_back(k.expr->eval(*ctx_, static_cast<int64_t>(i + 1)));
        }
    }
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        for (size_t k = 0; k < sort_keys_.size(); ++k) {
            int c = detail::sort_compare(keys[a][k], keys[b][k]);
            // Descending order turns the comparison around instead of reversing the result, so
            // equal rows keep their present order in both directions.
            if (c != 0) return sort_keys_[k].ascending ? c < 0 : c > 0;
        }
        return false;
    });
    std::vector<std::unique_ptr<Row>> sorted;
    sorted.reserve(n);
    for (size_t i : order) sorted.push_back(std::move(primary[i]));
    primary = std::move(sorted);
    buf().touch();
}

int Grid::Sort() {
    require_definition();
    drop_edit();
    apply_sort();
    rows_changed();
    clamp_current();
    return 1;
}

long Grid::Find(std::string_view expression, long from, long to) {
    require_definition();
    ExprResult r = computes_->compile(expression);
    // -1 is a bad expression, 0 is no match; a caller that looks for a row must tell the two
    // apart.
    if (!r.ok()) return -1;
    long n = RowCount();
    if (n == 0) return 0;
    // The bounds alone set the direction, and both ends are included and cut to the existing rows.
    // With 10 rows, 11 to 1 runs from 10 down to 1, and 11 to 10 is a backward search that looks
    // at row 10.
    if (from <= to) {
        long first = std::max(from, 1L), last = std::min(to, n);
        for (long i = first; i <= last; ++i) {
            if (r.expr->eval_condition(*ctx_, i)) return i;
        }
    } else {
        long first = std::min(from, n), last = std::max(to, 1L);
        for (long i = first; i >= last; --i) {
            if (r.expr->eval_condition(*ctx_, i)) return i;
        }
    }
    return 0;
}

int Grid::SelectRow(long row, bool select) {
    require_definition();
    if (row == 0) {
        for (auto& r : buf().rows(Buffer::Primary)) r->selected = select;
    } else {
        if (!buf().valid(Buffer::Primary, row)) return -1;
        buf().at(Buffer::Primary, row).selected = select;
    }
    // The selection is outside the buffer's version, so each grid on these rows counts the change
    // itself.
    for (Grid* v : data_->views) ++v->changes_;
    return 1;
}

bool Grid::IsSelected(long row) const {
    if (!data_ || !buf().valid(Buffer::Primary, row)) return false;
    return buf().at(Buffer::Primary, row).selected;
}

long Grid::next_selected_row(long after) const {
    long n = RowCount();
    // The search starts after the given row, so 0 begins at row 1 and passing each answer back in
    // walks through the selection until 0 comes.
    for (long i = std::max(after + 1, 1L); i <= n; ++i) {
        if (buf().at(Buffer::Primary, i).selected) return i;
    }
    return 0;
}

rt::Services* Grid::services() const {
    // Services given to this grid go before those of the current runtime. With neither the answer
    // is null, so callers must test it.
    if (services_) return services_;
    rt::Runtime* r = rt::Runtime::current_or_null();
    return r ? &r->services() : nullptr;
}

void Grid::own_message(std::string_view title, std::string_view text) const {
    // Without services no message is shown and the call does nothing.
    if (rt::Services* s = services()) s->MessageBox(title, text, rt::Icon::StopSign);
}

}  // namespace dw
