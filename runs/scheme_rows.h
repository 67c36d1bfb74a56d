#pragma once

// The raw-material rows of one formula scheme as the batch run refreshes them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/transaction.h"
#include "platform/grid/engine/datastore.h"
#include "platform/grid/expressions/expr.h"
#include "platform/runtime/value.h"

namespace app {

// A scheme's raw-material records in the layout of a data store (the run's dw_bmonth_dest): its
// columns by position, its update table and key, and its cost compute. A run reads and stores
// hundreds of schemes of some two hundred columns each, so the rows are read and written here
// with statements the transaction keeps prepared, not through the data store's own buffers,
// with the data store's results: the rows of (plant, scheme) in the order of material_sort and
// material_code, changed values written by key, column by column, and the compute evaluated by
// the grid's expression engine over these rows.
// Thread contract: UI thread only; `layout` and `sqlca` must outlive it.
class SchemeRows final : private dw::EvalContext {
  public:
    // `layout` holds the definition (its columns, update table and key, and the compute
    // `cost_compute`). Throws rt::RuntimeError when the definition has no update table or key,
    // names a column its table does not have, or lacks the compute.
    SchemeRows(const dw::Grid& layout, db::Transaction& sqlca, const std::string& cost_compute);
    ~SchemeRows() override;
    SchemeRows(const SchemeRows&) = delete;
    SchemeRows& operator=(const SchemeRows&) = delete;

    // Reads the rows of the plant's scheme in place of the previous ones; answers their count,
    // -1 when the statement fails (no rows then).
    long Retrieve(const std::string& plant, const std::string& scheme);
    long RowCount() const { return static_cast<long>(rows_.size()); }

    // The value at a row (from 1) and column position (from 1).
    const rt::Value& ObjectData(long row, int column) const;
    const rt::Value& material_code(long row) const { return ObjectData(row, code_); }
    // Sets it; a value that differs marks the item to be written.
    void SetObjectData(long row, int column, const rt::Value& value);

    // The cost compute over the rows (0 when it is null, as the run reads it).
    double cost() const;

    // Writes the changed items of every row (one UPDATE by key per changed row) inside the
    // transaction; answers 1, or -1 when a statement fails or finds no row. The caller commits
    // or rolls back. After 1 nothing is changed any more.
    int Update();

  private:
    struct Row {
        std::vector<rt::Value> values;
        std::vector<uint8_t> changed;
        double sort = 0;  // material_sort, the first key of the order
        bool any_changed = false;
    };

    // dw::EvalContext over the rows.
    int64_t row_count() const override { return static_cast<int64_t>(rows_.size()); }
    rt::Value column_value(int column, int64_t row) const override;
    bool column_number(int column, int64_t row, double& out) const override;

    const dw::Grid& layout_;
    db::Transaction& sqlca_;
    std::vector<std::string> db_columns_;  // per position: the column in the update table
    std::vector<int> keys_;                // positions of the key columns
    int code_ = 0;                         // position of material_code
    std::string select_;
    std::unique_ptr<dw::Expr> cost_;
    std::vector<Row> rows_;
};

}  // namespace app
