// Retrieve and Update of the grid engine.

#include <algorithm>
#include <cctype>

#include "platform/grid/engine/datastore.h"
#include "platform/grid/engine/dw_internal.h"
#include "platform/runtime/error.h"

namespace dw {

namespace {

// A value from the database into the column's kind; text that holds a number or a date is
// read as one (an engine may hand back what it stored as text).
rt::Value from_database(const ColumnSpec& col, const rt::Value& v) {
    rt::Value out;
    if (convert_to_column(col, v, out)) return out;
    if (v.kind() == rt::Kind::String && parse_for_column(col, v.as_string(), out)) return out;
    if (col.kind == rt::Kind::String && !v.is_null()) return rt::Value(rt::String(v));
    return rt::Value::null(col.kind);
}

rt::Value argument_value(const Argument& a, const rt::Value& v) {
    if (v.is_null()) return v;
    std::string t = to_lower(a.type);
    if (t.starts_with("number") || t.starts_with("long") || t.starts_with("int") ||
        t.starts_with("decimal") || t.starts_with("real") || t.starts_with("ulong")) {
        if (v.kind() == rt::Kind::String) return rt::Value(rt::Double(v.as_string()));
    } else if (t.starts_with("string") && v.is_number()) {
        return rt::Value(rt::String(v));
    }
    return v;
}

}  // namespace

int Grid::SetTransObject(db::Transaction& trans) {
    trans_ = &trans;
    for (Child& c : children_) {
        if (c.grid) c.grid->SetTransObject(trans);
    }
    return 1;
}

void Grid::build_children() {
    if (children_built_ || !def_) return;
    children_built_ = true;
    ++changes_;
    ++data_changes_;
    for (const Element& e : def_->objects) {
        if (!iequals(e.kind, "report")) continue;
        Child c;
        c.name = e.name();
        c.nest_arguments = e.props.get("nest_arguments");
        auto g = std::make_unique<DataStore>();
        if (g->DataObject(e.props.get("dataobject")) == 1) {
            g->nest_parent_ = this;
            if (trans_) g->SetTransObject(*trans_);
            c.grid = std::move(g);
        }
        children_.push_back(std::move(c));
    }
}

Grid* Grid::GetChild(std::string_view name) {
    require_definition();
    build_children();
    for (Child& c : children_) {
        if (iequals(c.name, name)) return c.grid.get();
    }
    return nullptr;
}

int Grid::GetChild(std::string_view name, Grid*& child) {
    Grid* g = GetChild(name);
    if (!g) return -1;
    child = g;
    return 1;
}

Grid& Grid::nested_report(std::string_view name) {
    Grid* g = GetChild(name);
    if (!g) throw rt::RuntimeError("找不到嵌套报表 " + std::string(name));
    return *g;
}

long Grid::retrieve_children(const rt::Args& args) {
    const auto& declared = def_->table.arguments;
    long total = 0;
    for (Child& c : children_) {
        if (!c.grid) continue;
        rt::Args nested;
        const std::string& list = c.nest_arguments;
        if (list.empty()) {
            size_t n = std::min(args.size(), c.grid->definition().table.arguments.size());
            nested.assign(args.begin(), args.begin() + static_cast<long>(n));
        } else {
            // (("pname"),("'system'"),("3")): each item a composite argument or a literal.
            std::string item;
            bool in_quote = false;
            auto flush = [&] {
                std::string t(item);
                item.clear();
                while (!t.empty() && t.front() == ' ') t.erase(t.begin());
                while (!t.empty() && t.back() == ' ') t.pop_back();
                if (t.empty()) return;
                for (size_t i = 0; i < declared.size(); ++i) {
                    if (iequals(declared[i].name, t)) {
                        nested.push_back(i < args.size() ? args[i] : rt::Value());
                        return;
                    }
                }
                if (t.size() >= 2 && t.front() == '\'' && t.back() == '\'') {
                    nested.emplace_back(t.substr(1, t.size() - 2));
                } else if (rt::is_number(t)) {
                    nested.emplace_back(rt::Double(t));
                } else {
                    nested.emplace_back(t);
                }
            };
            for (char ch : list) {
                if (ch == '"') {
                    in_quote = !in_quote;
                    if (!in_quote) flush();
                } else if (in_quote) {
                    item += ch;
                }
            }
        }
        long n = c.grid->retrieve_with(nested);
        if (n < 0) return -1;
        total += n;
    }
    return total;
}

bool Grid::report_db_error(long code, const std::string& text, const std::string& sql, Buffer b,
                           long row) {
    // A nested report has no owner of its own: the control showing its composite hears of it.
    if (nest_parent_) return nest_parent_->report_db_error(code, text, sql, b, row);
    long answer =
        raise_event(event::kDbError,
                    {rt::Value(static_cast<int64_t>(code)), rt::Value(text), rt::Value(sql),
                     rt::Value(static_cast<int64_t>(b)), rt::Value(static_cast<int64_t>(row))});
    if (answer != event::kNoOwnMessage) {
        own_message("数据库错误", "数据库错误代码：" + std::to_string(code) + "\n" + text);
    }
    return false;
}

long Grid::retrieve_with(const rt::Args& args) {
    require_definition();
    if (!trans_) {
        report_db_error(-1, "没有设置事务对象（SetTransObject）", "", Buffer::Primary, 0);
        return -1;
    }
    build_children();
    if (def_->table.retrieve.empty() && !children_.empty()) return retrieve_children(args);
    std::string sql;
    try {
        sql = def_->select_sql();
    } catch (const SyntaxError& e) {
        report_db_error(-1, "检索语句无效：" + e.expected, "", Buffer::Primary, 0);
        return -1;
    }
    const auto& declared = def_->table.arguments;
    if (args.size() > declared.size()) {
        throw rt::RuntimeError("Retrieve 的参数多于定义的检索参数");
    }
    db::Params params;
    for (size_t i = 0; i < declared.size(); ++i) {
        rt::Value v = i < args.size() ? argument_value(declared[i], args[i]) : rt::Value();
        params.emplace_back(declared[i].name, v);
    }
    db::ResultSet rs;
    if (trans_->query(sql, params, rs) != 0) {
        long code = trans_->SQLDBCode;
        std::string text = trans_->SQLErrText;
        report_db_error(code, text, sql, Buffer::Primary, 0);
        return -1;
    }
    if (crosstab_) return retrieve_crosstab(rs);
    drop_edit();
    buf().clear();
    auto& primary = buf().rows(Buffer::Primary);
    primary.reserve(rs.rows.size());
    for (const auto& src : rs.rows) {
        auto r = std::make_unique<Row>(cols_.size());
        for (size_t i = 0; i < cols_.size(); ++i) {
            r->values[i] =
                i < src.size() ? from_database(cols_[i], src[i]) : rt::Value::null(cols_[i].kind);
        }
        r->originals = r->values;
        primary.push_back(std::move(r));
    }
    if (filter_set_) apply_filter();
    if (sort_set_) apply_sort();
    rows_changed();
    for (Grid* v : data_->views) {
        v->row_ = v->RowCount() > 0 ? 1 : 0;
        if (v->row_ > 0 && v->col_ == 0) v->col_ = v->first_editable_column();
        v->drop_edit();
    }
    return RowCount();
}

void Grid::keep_result_changes() {
    // Modify acted on the pivoted result: carry what it changed of the settings, the row-key
    // columns and the other objects back into the definition as written, so that the rebuilt
    // result keeps it. The value columns and their headings are made afresh from the templates.
    Definition& src = crosstab_->source;
    src.settings = def_->settings;
    std::vector<std::string> made;
    for (size_t i = 0; i < crosstab_->column_values.size(); ++i) {
        const Column* c = def_->column(static_cast<int>(crosstab_->spec.rows.size() + i + 1));
        if (c) {
            made.push_back(c->name);
            made.push_back(c->name + "_t");
        }
    }
    for (const Element& e : def_->objects) {
        std::string name = e.name();
        if (name.empty()) continue;
        bool generated = std::any_of(made.begin(), made.end(),
                                     [&](const std::string& m) { return iequals(m, name); });
        if (generated) continue;
        Element* target = src.object(name);
        if (!target || !iequals(target->kind, e.kind)) continue;
        PropertyValue id;
        const PropertyValue* old_id = target->props.find("id");
        if (old_id) id = *old_id;
        target->props = e.props;
        if (old_id) target->props.set("id", id);  // ids of the result differ from the source's
    }
}

long Grid::retrieve_crosstab(db::ResultSet& rs) {
    std::vector<ColumnSpec> source_cols;
    for (const Column& c : crosstab_->source.table.columns)
        source_cols.push_back(detail::column_spec(c));
    std::vector<std::vector<rt::Value>> source_rows;
    source_rows.reserve(rs.rows.size());
    for (const auto& src : rs.rows) {
        std::vector<rt::Value> r(source_cols.size());
        for (size_t i = 0; i < source_cols.size(); ++i) {
            r[i] = i < src.size() ? from_database(source_cols[i], src[i])
                                  : rt::Value::null(source_cols[i].kind);
        }
        source_rows.push_back(std::move(r));
    }
    keep_result_changes();
    CrosstabTable t = build_crosstab(crosstab_->source, crosstab_->spec, source_rows);
    crosstab_->column_values = t.column_values;
    build_from(std::make_unique<Definition>(std::move(t.definition)));
    auto& primary = buf().rows(Buffer::Primary);
    for (auto& values : t.rows) {
        auto r = std::make_unique<Row>(cols_.size());
        for (size_t i = 0; i < cols_.size() && i < values.size(); ++i) {
            rt::Value v;
            r->values[i] =
                convert_to_column(cols_[i], values[i], v) ? v : rt::Value::null(cols_[i].kind);
        }
        r->originals = r->values;
        primary.push_back(std::move(r));
    }
    if (filter_set_) apply_filter();
    if (sort_set_) apply_sort();
    rows_changed();
    row_ = RowCount() > 0 ? 1 : 0;
    return RowCount();
}

int Grid::Update(bool accept, bool reset) {
    require_definition();
    if (accept) AcceptText();
    struct Pending {
        Buffer buffer;
        long row;
        Statement st;
    };
    std::vector<Pending> work;
    const std::vector<char> in_table = update_table_columns(cols_, update_);
    auto collect = [&](Buffer b) {
        long n = buf().count(b);
        for (long i = 1; i <= n; ++i) {
            for (Statement& st : statements_for_row(cols_, in_table, update_, buf().at(b, i),
                                                    b == Buffer::Delete)) {
                work.push_back({b, i, std::move(st)});
            }
        }
    };
    bool any_change = DeletedCount() > 0 || modified_count() > 0;
    if (update_.table.empty()) {
        if (!any_change) return 1;
        report_db_error(-1, "数据窗口不可更新（没有更新表）", "", Buffer::Primary, 0);
        return -1;
    }
    collect(Buffer::Delete);
    collect(Buffer::Primary);
    collect(Buffer::Filter);
    if (!work.empty()) {
        if (!trans_) {
            report_db_error(-1, "没有设置事务对象（SetTransObject）", "", Buffer::Primary, 0);
            return -1;
        }
        std::string missing = check_update_names(*trans_, cols_, update_);
        if (!missing.empty()) {
            report_db_error(-1, "数据库中没有 " + missing, "", Buffer::Primary, 0);
            return -1;
        }
    }
    for (const Pending& p : work) {
        if (trans_->execute(p.st.sql, p.st.params) != 0) {
            long code = trans_->SQLDBCode;
            // The failure in the grid's words: a column by its heading, where it has one.
            std::string text = db::failure_text(
                trans_->failure,
                [this](std::string_view table, std::string_view column) {
                    return db_column_heading(table, column);
                });
            report_db_error(code, text, p.st.sql, p.buffer, p.row);
            return -1;
        }
        if (p.st.expect_row && trans_->rows_affected == 0) {
            report_db_error(event::kRowChangedCode, "检索之后该行已被修改或删除，数据未更新",
                            p.st.sql, p.buffer, p.row);
            return -1;
        }
    }
    if (reset) reset_update();
    return 1;
}

std::optional<std::string> Grid::db_column_heading(std::string_view table,
                                                   std::string_view column) const {
    for (size_t i = 0; i < cols_.size(); ++i) {
        const ColumnSpec& c = cols_[i];
        if (!iequals(c.db_column(), column)) continue;
        const size_t dot = c.dbname.rfind('.');
        const std::string_view own =
            dot == std::string::npos ? std::string_view(update_.table)
                                     : std::string_view(c.dbname).substr(0, dot);
        if (!table.empty() && !iequals(own, table)) continue;
        return column_heading(static_cast<int>(i + 1));
    }
    return std::nullopt;
}

int Grid::reset_update() {
    require_definition();
    buf().rows(Buffer::Delete).clear();
    for (Buffer b : {Buffer::Primary, Buffer::Filter}) {
        for (auto& r : buf().rows(b)) {
            // A new row that was never written stays new, so a later edit inserts it.
            if (r->status == RowStatus::New) continue;
            r->reset_update();
        }
    }
    buf().touch();
    return 1;
}

}  // namespace dw
