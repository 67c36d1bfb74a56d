#pragma once

// The raw-material rows of one formula scheme as the batch run refreshes them, and the month's
// data it refreshes them with.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/transaction.h"
#include "platform/grid/engine/datastore.h"
#include "platform/grid/expressions/expr.h"
#include "platform/runtime/value.h"

namespace app {

// The month's data as a run copies it into scheme rows: per raw-material code, the values at
// the copied positions of its first row in the month source. Besides holding them, it keeps
// them in a temporary table of the connection (batch_month_copy: material_code and the copied
// columns, named as in the scheme rows' update table), so that a scheme's rows are compared
// with them and written from them inside the database, without reading and binding some two
// hundred values a row.
// Thread contract: UI thread only; `sqlca` must outlive it.
class MonthCopy final {
  public:
    static constexpr const char* kTable = "batch_month_copy";

    // `columns`: the update table's columns at the copied positions, in the positions' order.
    MonthCopy(db::Transaction& sqlca, std::vector<int> positions, std::vector<std::string> columns);

    // The raw material `code` with its values at the copied positions, unless a row of that
    // code was added before (the first row of a code counts). A null code, or one that is no
    // whole number, is not added.
    void add(const rt::Value& code, std::vector<rt::Value> values);
    // Makes the temporary table anew with the rows added and commits. Throws rt::RuntimeError
    // when a statement fails.
    void store();

    const std::vector<int>& positions() const { return positions_; }
    const std::vector<std::string>& columns() const { return columns_; }
    // The copied values of the raw material `code`; null when the month has none.
    const std::vector<rt::Value>* find(const rt::Value& code) const;

  private:
    db::Transaction& sqlca_;
    std::vector<int> positions_;
    std::vector<std::string> columns_;
    std::vector<rt::Value> codes_;  // in the order added
    std::map<double, std::vector<rt::Value>> values_;
};

// A scheme's raw-material records in the layout of a data store (the run's dw_bmonth_dest): its
// columns by position, its update table and key, and its cost compute. A run reads and stores
// hundreds of schemes of some two hundred columns each, so the rows are read and written here
// with statements the transaction keeps prepared, not through the data store's own buffers,
// with the data store's results: the rows of (plant, scheme) in the order of material_sort and
// material_code, changed values written by key, column by column, and the compute evaluated by
// the grid's expression engine over these rows.
// A retrieval reads the key, material_code and the columns of the compute; the other columns
// are read, for every row at once, when one of them is first asked for or set.
// Thread contract: UI thread only; `sqlca` must outlive it.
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
    // -1 when the statement fails (no rows then). With `month`, which must outlive the rows,
    // each row also learns whether the month holds its raw material and whether the month's
    // values differ from its own at any copied position, for copy_month.
    long Retrieve(const std::string& plant, const std::string& scheme);
    long Retrieve(const std::string& plant, const std::string& scheme, const MonthCopy& month);
    long RowCount() const { return static_cast<long>(rows_.size()); }

    // The value at a row (from 1) and column position (from 1). The first use of a column the
    // retrieval did not read reads every column of the rows (rt::RuntimeError when that fails
    // or a row is gone).
    const rt::Value& ObjectData(long row, int column);
    // Sets it; a value that differs marks the item to be written.
    void SetObjectData(long row, int column, const rt::Value& value);
    // The update table's column at a position (from 1).
    const std::string& db_column(int column) const;

    // The month's values (of the last Retrieve with a month) into every row whose raw material
    // the month holds, with the result of SetObjectData at each copied position in turn: a row
    // whose values differ from the month's is written, at the copied positions, by the next
    // Update, a row whose values are the month's already is not.
    void copy_month();

    // The cost compute over the rows (0 when it is null, as the run reads it).
    double cost() const;

    // Writes the changed items of every row (one UPDATE by key per changed row, and one per row
    // that takes the month's values) inside the transaction; answers 1, or -1 when a statement
    // fails or finds no row. The caller commits or rolls back. After 1 nothing is changed any
    // more.
    int Update();

  private:
    struct Row {
        int64_t rowid = 0;
        std::vector<rt::Value> values;  // by slot
        std::vector<uint8_t> changed;   // by slot
        double sort = 0;                // material_sort, the first key of the order
        bool any_changed = false;
        bool in_month = false;       // the month holds the row's raw material
        bool month_differs = false;  // ... with values other than the row's
        bool copy_pending = false;   // the month's values are to be written
    };

    // The month of the last retrieval, and the statements of the copy for its columns.
    struct MonthStatements {
        const MonthCopy* month = nullptr;  // null after a retrieval without a month
        std::vector<std::string> columns;  // the copied columns the statements name
        std::string select;                // the rows with what the month holds for them
        std::string update;                // a row's copied columns from the month's table
    };

    long read(const std::string& plant, const std::string& scheme, const MonthCopy* month);
    // The slot of a position, reading every column first when it is not held yet.
    size_t slot(int column);
    size_t held_slot(int column) const;
    void read_all_columns();
    void check(long row, int column) const;

    // dw::EvalContext over the rows (the compute reads held columns only).
    int64_t row_count() const override { return static_cast<int64_t>(rows_.size()); }
    rt::Value column_value(int column, int64_t row) const override;
    bool column_number(int column, int64_t row, double& out) const override;

    db::Transaction& sqlca_;
    std::string table_;
    std::vector<std::string> db_columns_;  // per position: the column in the update table
    std::vector<int> keys_;                // positions of the key columns
    int code_ = 0;                         // position of material_code
    std::vector<int> held_;                // the positions a retrieval reads
    std::vector<int> slot_of_;             // per position: its slot in Row::values, -1 not held
    std::unique_ptr<dw::Expr> cost_;
    std::string select_;         // the held columns, by plant and scheme
    std::string select_all_;     // every column
    MonthStatements month_;      // of the last retrieval with a month
    bool month_copied_ = false;  // copy_month since that retrieval
    std::vector<Row> rows_;
    std::string plant_, scheme_;
};

}  // namespace app
