// The raw-material rows of one formula scheme as the batch run refreshes them (scheme_rows.h).

#include "runs/scheme_rows.h"

#include <algorithm>
#include <limits>
#include <optional>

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

}  // namespace

SchemeRows::SchemeRows(const dw::Grid& layout, db::Transaction& sqlca,
                       const std::string& cost_compute)
    : layout_(layout), sqlca_(sqlca) {
    const std::vector<dw::ColumnSpec>& columns = layout.columns();
    const dw::Definition& def = layout.definition();
    const std::string& table = def.table.update_table;
    if (table.empty() || !dw::is_identifier(table) || !sqlca.has_table(table))
        throw rt::RuntimeError("数据窗口不可更新（没有更新表）");
    select_ = "SELECT ";
    for (size_t i = 0; i < columns.size(); ++i) {
        const std::string column = columns[i].db_column();
        if (!dw::is_identifier(column) || !sqlca.has_column(table, column))
            throw rt::RuntimeError("数据库中没有 " + table + "." + column);
        db_columns_.push_back(column);
        if (columns[i].key) keys_.push_back(static_cast<int>(i + 1));
        if (rt::iequals(column, "material_code")) code_ = static_cast<int>(i + 1);
        select_ += column + ", ";
    }
    if (keys_.empty() || code_ == 0) throw rt::RuntimeError("数据窗口没有键列");
    select_ += "material_sort FROM " + table + " WHERE plant_name = ? AND prj_name = ?";

    for (const dw::Element& e : def.objects) {
        if (!rt::iequals(e.kind, "compute") || !rt::iequals(e.name(), cost_compute)) continue;
        dw::ExprResult compiled = dw::compile(e.props.get("expression"), LayoutColumns(columns));
        cost_ = std::move(compiled.expr);
    }
    if (!cost_) throw rt::RuntimeError("找不到计算字段 " + cost_compute);
}

SchemeRows::~SchemeRows() = default;

long SchemeRows::Retrieve(const std::string& plant, const std::string& scheme) {
    rows_.clear();
    db::ResultSet rs;
    if (sqlca_.query(select_, {{"", plant}, {"", scheme}}, rs) != 0) return -1;
    const size_t width = db_columns_.size();
    rows_.reserve(rs.rows.size());
    for (auto& values : rs.rows) {
        Row r;
        r.sort = sort_key(values[width]);
        values.pop_back();
        r.values = std::move(values);
        r.changed.assign(width, 0);
        rows_.push_back(std::move(r));
    }
    // The rows come in the order of the table's key; the data store lists them by material_sort
    // and material_code.
    const size_t code = static_cast<size_t>(code_ - 1);
    std::stable_sort(rows_.begin(), rows_.end(), [code](const Row& a, const Row& b) {
        if (a.sort != b.sort) return a.sort < b.sort;
        return sort_key(a.values[code]) < sort_key(b.values[code]);
    });
    return RowCount();
}

const rt::Value& SchemeRows::ObjectData(long row, int column) const {
    if (row < 1 || row > RowCount() || column < 1 || column > static_cast<int>(db_columns_.size()))
        throw rt::RuntimeError("行或列不存在：" + std::to_string(row) + ", " +
                               std::to_string(column));
    return rows_[static_cast<size_t>(row - 1)].values[static_cast<size_t>(column - 1)];
}

void SchemeRows::SetObjectData(long row, int column, const rt::Value& value) {
    const rt::Value& now = ObjectData(row, column);
    if (now == value) return;
    if (std::find(keys_.begin(), keys_.end(), column) != keys_.end())
        throw rt::RuntimeError("键列不能在这里修改：" + db_columns_[column - 1]);
    Row& r = rows_[static_cast<size_t>(row - 1)];
    r.values[static_cast<size_t>(column - 1)] = value;
    r.changed[static_cast<size_t>(column - 1)] = 1;
    r.any_changed = true;
}

double SchemeRows::cost() const {
    return rt::number_or_zero(cost_->eval(*this, 1));
}

int SchemeRows::Update() {
    const std::string& table = layout_.definition().table.update_table;
    for (const Row& r : rows_) {
        if (!r.any_changed) continue;
        std::string sql = "UPDATE " + table + " SET ";
        db::Params params;
        for (size_t c = 0; c < r.values.size(); ++c) {
            if (!r.changed[c]) continue;
            if (!params.empty()) sql += ", ";
            sql += db_columns_[c] + " = ?";
            params.emplace_back("", r.values[c]);
        }
        sql += " WHERE ";
        for (size_t k = 0; k < keys_.size(); ++k) {
            const size_t c = static_cast<size_t>(keys_[k] - 1);
            sql += (k > 0 ? " AND " : "") + db_columns_[c] + " = ?";
            params.emplace_back("", r.values[c]);
        }
        // A row that is gone or whose key changed since it was read counts as a failure.
        if (sqlca_.execute(sql, params) != 0 || sqlca_.rows_affected == 0) return -1;
    }
    for (Row& r : rows_) {
        std::fill(r.changed.begin(), r.changed.end(), 0);
        r.any_changed = false;
    }
    return 1;
}

rt::Value SchemeRows::column_value(int column, int64_t row) const {
    return rows_[static_cast<size_t>(row - 1)].values[static_cast<size_t>(column - 1)];
}

bool SchemeRows::column_number(int column, int64_t row, double& out) const {
    const rt::Value& v =
        rows_[static_cast<size_t>(row - 1)].values[static_cast<size_t>(column - 1)];
    if (v.is_null() || !v.is_number()) return false;
    out = v.as_double();
    return true;
}

}  // namespace app
