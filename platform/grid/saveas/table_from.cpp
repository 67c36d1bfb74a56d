#include "platform/grid/saveas/table_from.h"

#include "platform/grid/reports/composite.h"
#include "platform/grid/saveas/save_as.h"
#include "platform/runtime/error.h"

namespace dw::saveas {
namespace {

// Decimal places of a number column that declares none (number, real).
constexpr int kUndeclaredDecimals = 4;

Column column_of(const Grid& grid, const ColumnSpec& spec, int id) {
    const Definition& def = grid.definition();
    Column col;
    col.name = spec.name;
    col.heading = grid.column_heading(id).value_or(spec.name);

    const dw::Column* dcol = def.column(id);
    const ColumnType::Kind type = dcol ? dcol->type.kind : ColumnType::Kind::Other;
    switch (spec.kind) {
        case rt::Kind::String:
            col.kind = ColumnKind::Text;
            col.width = spec.char_length;
            break;
        case rt::Kind::Long:
            col.kind = ColumnKind::Long;
            break;
        case rt::Kind::Decimal:
            col.kind = ColumnKind::Decimal;
            col.decimals =
                type == ColumnType::Kind::Decimal ? dcol->type.size : kUndeclaredDecimals;
            break;
        case rt::Kind::Date:
            col.kind = ColumnKind::Date;
            break;
        default:
            col.kind = ColumnKind::Text;
            break;
    }
    return col;
}

}  // namespace

Table table_from(const Grid& grid) {
    Table table;
    const auto& specs = grid.columns();
    for (size_t c = 0; c < specs.size(); ++c)
        table.columns.push_back(column_of(grid, specs[c], static_cast<int>(c + 1)));
    const long rows = grid.RowCount();
    table.rows.reserve(static_cast<size_t>(rows));
    for (long r = 1; r <= rows; ++r) {
        std::vector<rt::Value> values;
        values.reserve(specs.size());
        for (size_t c = 0; c < specs.size(); ++c)
            values.push_back(grid.GetItem(r, static_cast<int>(c + 1)));
        table.rows.push_back(std::move(values));
    }
    return table;
}

std::vector<Table> tables_from(Grid& grid, SaveAsType type) {
    if (!grid.is_composite()) return {table_from(grid)};
    const bool one_table = type == SaveAsType::WKS || type == SaveAsType::dBASE;
    if (one_table) {
        std::string name = grid.definition().settings.get("saveas.single_table");
        if (name.empty()) {
            const std::vector<NestedReport> nested = grid.nested_reports();
            if (nested.size() != 1)
                throw rt::RuntimeError("组合报表没有指定存为单个表格时用哪个嵌套报表");
            name = nested.front().name;
        }
        return {table_from(grid.nested_report(name))};
    }
    std::vector<Table> tables;
    for (const NestedReport& n : grid.nested_reports())
        tables.push_back(table_from(grid.nested_report(n.name)));
    return tables;
}

int SaveAs(Grid& grid, const std::string& path, int type, bool headings, std::string& error,
           rt::Date today) {
    switch (static_cast<SaveAsType>(type)) {
        case SaveAsType::Text:
        case SaveAsType::CSV:
        case SaveAsType::WKS:
        case SaveAsType::dBASE:
        case SaveAsType::HTMLTable: {
            const auto t = static_cast<SaveAsType>(type);
            return save_as(tables_from(grid, t), path, t, headings, error, today);
        }
    }
    error = "不能存为第 " + std::to_string(type) + " 种格式";
    return -1;
}

}  // namespace dw::saveas
