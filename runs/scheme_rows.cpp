// The raw-material rows of one formula scheme as the batch run refreshes them, and the month's
// data it refreshes them with (scheme_rows.h).

#include "runs/scheme_rows.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

#include "platform/grid/syntax/definition.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace app {

namespace {

// The columns of the layout by name, as its compute names them.
class LayoutColumns final : public dw::NameResolver {
  public:
    explicit LayoutColumns(const std::vector<dw::ColumnSpec>& columns) : columns_(columns) {}
    std::optional<dw::ColumnRef> find_column(std::string_view name) const override {
        for (size_t i = 0; i < columns_.size(); ++i) {
            if (rt::iequals(columns_[i].name, name))
                return dw::ColumnRef{static_cast<int>(i + 1), columns_[i].kind};
        }
        return std::nullopt;
    }

  private:
    const std::vector<dw::ColumnSpec>& columns_;
};

// material_sort as the order compares it: an empty value before every number.
double sort_key(const rt::Value& v) {
    return !v.is_null() && v.is_number() ? v.as_double() : -std::numeric_limits<double>::infinity();
}

[[noreturn]] void statement_failed(const db::Transaction& sqlca) {
    throw rt::RuntimeError("数据库错误：" + sqlca.SQLErrText);
}

}  // namespace

MonthCopy::MonthCopy(db::Transaction& sqlca, std::vector<int> positions,
                     std::vector<std::string> columns)
    : sqlca_(sqlca), positions_(std::move(positions)), columns_(std::move(columns)) {
    assert(positions_.size() == columns_.size());
}

void MonthCopy::add(const rt::Value& code, std::vector<rt::Value> values) {
    assert(values.size() == positions_.size());
    // A code that is no whole number names no scheme row (their codes are whole numbers).
    if (code.is_null() || !code.is_number() || std::trunc(code.as_double()) != code.as_double())
        return;
    if (values_.try_emplace(code.as_double(), std::move(values)).second) codes_.push_back(code);
}

const std::vector<rt::Value>* MonthCopy::find(const rt::Value& code) const {
    if (code.is_null() || !code.is_number()) return nullptr;
    auto it = values_.find(code.as_double());
    return it == values_.end() ? nullptr : &it->second;
}

void MonthCopy::store() {
    // The copied columns are untyped: each keeps its value as it was bound, and the copy into
    // the scheme rows gives it the scheme table's type, as binding it there would. The code is
    // the table's row number, which the scheme rows find their month's row by.
    std::string create =
        std::string("CREATE TEMP TABLE ") + kTable + " (material_code INTEGER PRIMARY KEY";
    std::string insert = std::string("INSERT INTO temp.") + kTable + " VALUES (?";
    for (const std::string& c : columns_) {
        create += ", " + c;
        insert += ", ?";
    }
    create += ")";
    insert += ")";
    bool ok = sqlca_.execute(std::string("DROP TABLE IF EXISTS temp.") + kTable) == 0 &&
              sqlca_.execute(create) == 0;
    for (size_t i = 0; ok && i < codes_.size(); ++i) {
        db::Params params;
        params.reserve(columns_.size() + 1);
        params.emplace_back("", codes_[i]);
        for (const rt::Value& v : values_.at(codes_[i].as_double())) params.emplace_back("", v);
        ok = sqlca_.execute(insert, params) == 0;
    }
    if (ok) ok = sqlca_.commit() == 0;
    if (!ok) {
        const std::string text = sqlca_.SQLErrText;
        sqlca_.rollback();
        throw rt::RuntimeError("数据库错误：" + text);
    }
}

SchemeRows::SchemeRows(const dw::Grid& layout, db::Transaction& sqlca,
                       const std::string& cost_compute)
    : sqlca_(sqlca) {
    const std::vector<dw::ColumnSpec>& columns = layout.columns();
    const dw::Definition& def = layout.definition();
    table_ = def.table.update_table;
    if (table_.empty() || !dw::is_identifier(table_) || !sqlca.has_table(table_))
        throw rt::RuntimeError("数据窗口不可更新（没有更新表）");
    for (size_t i = 0; i < columns.size(); ++i) {
        const std::string column = columns[i].db_column();
        if (!dw::is_identifier(column) || !sqlca.has_column(table_, column))
            throw rt::RuntimeError("数据库中没有 " + table_ + "." + column);
        db_columns_.push_back(column);
        if (columns[i].key) keys_.push_back(static_cast<int>(i + 1));
        if (rt::iequals(column, "material_code")) code_ = static_cast<int>(i + 1);
    }
    if (keys_.empty() || code_ == 0) throw rt::RuntimeError("数据窗口没有键列");

    for (const dw::Element& e : def.objects) {
        if (!rt::iequals(e.kind, "compute") || !rt::iequals(e.name(), cost_compute)) continue;
        dw::ExprResult compiled = dw::compile(e.props.get("expression"), LayoutColumns(columns));
        cost_ = std::move(compiled.expr);
    }
    if (!cost_) throw rt::RuntimeError("找不到计算字段 " + cost_compute);

    // A retrieval reads what the rows are found and ordered by and what the cost reads.
    held_ = keys_;
    held_.push_back(code_);
    for (int c : cost_->dependencies().columns) held_.push_back(c);
    std::sort(held_.begin(), held_.end());
    held_.erase(std::unique(held_.begin(), held_.end()), held_.end());

    const std::string where = " FROM " + table_ + " WHERE plant_name = ? AND prj_name = ?";
    select_ = "SELECT rowid";
    for (int c : held_) select_ += ", " + db_columns_[static_cast<size_t>(c - 1)];
    select_ += ", material_sort" + where;
    select_all_ = "SELECT rowid";
    for (const std::string& c : db_columns_) select_all_ += ", " + c;
    select_all_ += where;
}

SchemeRows::~SchemeRows() = default;

const std::string& SchemeRows::db_column(int column) const {
    if (column < 1 || column > static_cast<int>(db_columns_.size()))
        throw rt::RuntimeError("列不存在：" + std::to_string(column));
    return db_columns_[static_cast<size_t>(column - 1)];
}

long SchemeRows::Retrieve(const std::string& plant, const std::string& scheme) {
    return read(plant, scheme, nullptr);
}

long SchemeRows::Retrieve(const std::string& plant, const std::string& scheme,
                          const MonthCopy& month) {
    month_.month = &month;
    if (month_.select.empty() || month_.columns != month.columns()) {
        // m: the scheme's rows; s: the month's row of the same raw material, when there is one.
        const std::string code = db_columns_[static_cast<size_t>(code_ - 1)];
        std::string differs;
        std::string columns;
        for (const std::string& c : month.columns()) {
            differs += (differs.empty() ? "" : " OR ") + ("m." + c + " IS NOT s." + c);
            columns += (columns.empty() ? "" : ", ") + c;
        }
        month_.columns = month.columns();
        month_.select = "SELECT m.rowid";
        for (int c : held_) month_.select += ", m." + db_columns_[static_cast<size_t>(c - 1)];
        // In a CASE the comparisons stop at the first that differs.
        month_.select +=
            ", m.material_sort, s.material_code IS NOT NULL, CASE WHEN "
            "s.material_code IS NULL THEN 0 WHEN " +
            (differs.empty() ? std::string("0") : differs) + " THEN 1 ELSE 0 END FROM " + table_ +
            " AS m LEFT JOIN temp." + MonthCopy::kTable + " AS s ON s.material_code = m." + code +
            " WHERE m.plant_name = ? AND m.prj_name = ?";
        month_.update = "UPDATE " + table_ + " SET (" + columns + ") = (SELECT " + columns +
                        " FROM temp." + MonthCopy::kTable + " WHERE material_code = ?) WHERE ";
        for (size_t k = 0; k < keys_.size(); ++k) {
            month_.update +=
                (k > 0 ? " AND " : "") + db_columns_[static_cast<size_t>(keys_[k] - 1)] + " = ?";
        }
    }
    return read(plant, scheme, &month);
}

long SchemeRows::read(const std::string& plant, const std::string& scheme, const MonthCopy* month) {
    rows_.clear();
    plant_ = plant;
    scheme_ = scheme;
    month_copied_ = false;
    if (!month) month_.month = nullptr;
    slot_of_.assign(db_columns_.size(), -1);
    for (size_t s = 0; s < held_.size(); ++s)
        slot_of_[static_cast<size_t>(held_[s] - 1)] = static_cast<int>(s);

    db::ResultSet rs;
    if (sqlca_.query(month ? month_.select : select_, {{"", plant}, {"", scheme}}, rs) != 0)
        return -1;
    const size_t width = held_.size();
    rows_.reserve(rs.rows.size());
    for (auto& values : rs.rows) {
        Row r;
        r.rowid = rt::long_or_zero(values[0]);
        r.sort = sort_key(values[width + 1]);
        if (month) {
            r.in_month = rt::long_or_zero(values[width + 2]) != 0;
            r.month_differs = rt::long_or_zero(values[width + 3]) != 0;
        }
        r.values.assign(std::make_move_iterator(values.begin() + 1),
                        std::make_move_iterator(values.begin() + 1 + static_cast<long>(width)));
        r.changed.assign(width, 0);
        rows_.push_back(std::move(r));
    }
    // The rows come in the order of the table's key; the data store lists them by material_sort
    // and material_code.
    const size_t code = held_slot(code_);
    std::stable_sort(rows_.begin(), rows_.end(), [code](const Row& a, const Row& b) {
        if (a.sort != b.sort) return a.sort < b.sort;
        return sort_key(a.values[code]) < sort_key(b.values[code]);
    });
    return RowCount();
}

size_t SchemeRows::held_slot(int column) const {
    const int s = slot_of_[static_cast<size_t>(column - 1)];
    assert(s >= 0);
    return static_cast<size_t>(s);
}

size_t SchemeRows::slot(int column) {
    if (slot_of_[static_cast<size_t>(column - 1)] < 0) read_all_columns();
    return held_slot(column);
}

void SchemeRows::read_all_columns() {
    db::ResultSet rs;
    if (sqlca_.query(select_all_, {{"", plant_}, {"", scheme_}}, rs) != 0) statement_failed(sqlca_);
    std::unordered_map<int64_t, size_t> by_rowid;
    for (size_t i = 0; i < rs.rows.size(); ++i)
        by_rowid.emplace(rt::long_or_zero(rs.rows[i][0]), i);
    const size_t width = db_columns_.size();
    for (Row& r : rows_) {
        auto it = by_rowid.find(r.rowid);
        if (it == by_rowid.end()) throw rt::RuntimeError("方案原料记录已不存在");
        std::vector<rt::Value>& stored = rs.rows[it->second];
        std::vector<rt::Value> values(width);
        std::vector<uint8_t> changed(width, 0);
        for (size_t c = 0; c < width; ++c) {
            const int s = slot_of_[c];
            if (s >= 0) {
                values[c] = std::move(r.values[static_cast<size_t>(s)]);
                changed[c] = r.changed[static_cast<size_t>(s)];
            } else {
                values[c] = std::move(stored[c + 1]);
            }
        }
        // A row that took the month's values holds them at every copied position.
        if (month_copied_ && r.in_month) {
            const std::vector<rt::Value>* month =
                month_.month->find(values[static_cast<size_t>(code_ - 1)]);
            const std::vector<int>& positions = month_.month->positions();
            for (size_t i = 0; month && i < positions.size(); ++i) {
                const size_t c = static_cast<size_t>(positions[i] - 1);
                if (slot_of_[c] < 0) values[c] = (*month)[i];
            }
        }
        r.values = std::move(values);
        r.changed = std::move(changed);
    }
    for (size_t c = 0; c < width; ++c) slot_of_[c] = static_cast<int>(c);
}

void SchemeRows::check(long row, int column) const {
    if (row < 1 || row > RowCount() || column < 1 || column > static_cast<int>(db_columns_.size()))
        throw rt::RuntimeError("行或列不存在：" + std::to_string(row) + ", " +
                               std::to_string(column));
}

const rt::Value& SchemeRows::ObjectData(long row, int column) {
    check(row, column);
    const size_t s = slot(column);
    return rows_[static_cast<size_t>(row - 1)].values[s];
}

void SchemeRows::SetObjectData(long row, int column, const rt::Value& value) {
    check(row, column);
    const size_t s = slot(column);
    Row& r = rows_[static_cast<size_t>(row - 1)];
    if (r.values[s] == value) return;
    if (std::find(keys_.begin(), keys_.end(), column) != keys_.end())
        throw rt::RuntimeError("键列不能在这里修改：" + db_columns_[column - 1]);
    r.values[s] = value;
    r.changed[s] = 1;
    r.any_changed = true;
}

void SchemeRows::copy_month() {
    if (!month_.month) throw rt::RuntimeError("没有读入月份数据的方案原料");
    const std::vector<int>& positions = month_.month->positions();
    // The database compared every copied position; the columns held here take the month's
    // values now (a key column only when it does not change).
    struct Held {
        size_t index;  // in the month's values
        size_t slot;
        bool key;
    };
    std::vector<Held> held;
    for (size_t i = 0; i < positions.size(); ++i) {
        const int s = slot_of_[static_cast<size_t>(positions[i] - 1)];
        if (s < 0) continue;
        const bool key = std::find(keys_.begin(), keys_.end(), positions[i]) != keys_.end();
        held.push_back({i, static_cast<size_t>(s), key});
    }
    for (Row& r : rows_) {
        if (!r.in_month) continue;
        const std::vector<rt::Value>* month = month_.month->find(r.values[held_slot(code_)]);
        if (!month) continue;
        bool differs = r.month_differs;
        for (const Held& h : held) {
            const rt::Value& value = (*month)[h.index];
            if (r.values[h.slot] == value) continue;
            if (h.key)
                throw rt::RuntimeError("键列不能在这里修改：" +
                                       db_columns_[static_cast<size_t>(positions[h.index] - 1)]);
            r.values[h.slot] = value;
            differs = true;
        }
        r.copy_pending = r.copy_pending || differs;
    }
    month_copied_ = true;
}

double SchemeRows::cost() const {
    return rt::number_or_zero(cost_->eval(*this, 1));
}

int SchemeRows::Update() {
    for (const Row& r : rows_) {
        // A row that is gone or whose key changed since it was read counts as a failure.
        if (r.copy_pending) {
            db::Params params;
            params.emplace_back("", r.values[held_slot(code_)]);
            for (int k : keys_) params.emplace_back("", r.values[held_slot(k)]);
            if (sqlca_.execute(month_.update, params) != 0 || sqlca_.rows_affected == 0) return -1;
        }
        if (!r.any_changed) continue;
        std::string sql = "UPDATE " + table_ + " SET ";
        db::Params params;
        for (size_t c = 0; c < db_columns_.size(); ++c) {
            const int s = slot_of_[c];
            if (s < 0 || !r.changed[static_cast<size_t>(s)]) continue;
            if (!params.empty()) sql += ", ";
            sql += db_columns_[c] + " = ?";
            params.emplace_back("", r.values[static_cast<size_t>(s)]);
        }
        sql += " WHERE ";
        for (size_t k = 0; k < keys_.size(); ++k) {
            sql += (k > 0 ? " AND " : "") + db_columns_[static_cast<size_t>(keys_[k] - 1)] + " = ?";
            params.emplace_back("", r.values[held_slot(keys_[k])]);
        }
        if (sqlca_.execute(sql, params) != 0 || sqlca_.rows_affected == 0) return -1;
    }
    for (Row& r : rows_) {
        std::fill(r.changed.begin(), r.changed.end(), 0);
        r.any_changed = false;
        r.copy_pending = false;
    }
    return 1;
}

rt::Value SchemeRows::column_value(int column, int64_t row) const {
    return rows_[static_cast<size_t>(row - 1)].values[held_slot(column)];
}

bool SchemeRows::column_number(int column, int64_t row, double& out) const {
    const rt::Value& v = rows_[static_cast<size_t>(row - 1)].values[held_slot(column)];
    if (v.is_null() || !v.is_number()) return false;
    out = v.as_double();
    return true;
}

}  // namespace app
