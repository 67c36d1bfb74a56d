#include "platform/grid/saveas/table_from.h"

#include "platform/grid/saveas/save_as.h"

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

int SaveAs(const Grid& grid, const std::string& path, int type, bool headings) {
    switch (static_cast<SaveAsType>(type)) {
        case SaveAsType::Text:
        case SaveAsType::CSV:
        case SaveAsType::WKS:
        case SaveAsType::dBASE:
        case SaveAsType::HTMLTable:
            return save_as(table_from(grid), path, static_cast<SaveAsType>(type), headings);
    }
    return -1;
}

}  // namespace dw::saveas
