#pragma once

// Helpers of the grid engine shared by its source files. Internal to platform/grid.

#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/engine/buffers.h"
#include "platform/grid/engine/datastore.h"
#include "platform/grid/syntax/definition.h"
#include "platform/grid/expressions/expr.h"
#include "platform/runtime/error.h"

namespace dw {

// Names and values seen by the grid's expressions.

class Grid::Resolver : public NameResolver {
  public:
    explicit Resolver(const Grid& g) : g_(g) {}
    std::optional<ColumnRef> find_column(std::string_view name) const override {
        int c = g_.column_number(name);
        if (c == 0) return std::nullopt;
        return ColumnRef{c - 1, g_.cols_[static_cast<size_t>(c - 1)].kind};
    }
    std::optional<ColumnRef> find_column_number(int number) const override {
        if (number < 1 || number > static_cast<int>(g_.cols_.size())) return std::nullopt;
        return ColumnRef{number - 1, g_.cols_[static_cast<size_t>(number - 1)].kind};
    }

  private:
    const Grid& g_;
};

class Grid::Context : public EvalContext {
  public:
    explicit Context(const Grid& g) : g_(g) {}
    int64_t row_count() const override { return g_.buf().count(Buffer::Primary); }
    rt::Value column_value(int column, int64_t row) const override {
        const auto& rows = g_.buf().rows(Buffer::Primary);
        if (row < 1 || row > static_cast<int64_t>(rows.size())) {
            throw rt::RuntimeError("表达式引用的行不存在：" + std::to_string(row));
        }
        return rows[static_cast<size_t>(row - 1)]->values[static_cast<size_t>(column)];
    }
    bool column_number(int column, int64_t row, double& out) const override {
        const auto& rows = g_.buf().rows(Buffer::Primary);
        if (row < 1 || row > static_cast<int64_t>(rows.size())) {
            throw rt::RuntimeError("表达式引用的行不存在：" + std::to_string(row));
        }
        const rt::Value& v =
            rows[static_cast<size_t>(row - 1)]->values[static_cast<size_t>(column)];
        if (v.is_null() || !v.is_number()) return false;
        out = v.as_double();
        return true;
    }
    const ComputeSet* compute_set() const override { return g_.computes_.get(); }
    std::string edit_text() const override {
        return g_.validating_text_ ? std::string(*g_.validating_text_) : g_.edit_text_;
    }
    int64_t current_row() const override { return g_.row_; }
    int64_t page(int64_t row) const override {
        if (!g_.pages_) return 1;
        if (g_.page_band_eval_ || g_.composite_) return g_.pages_->current_page();
        return g_.pages_->page_of_row(row);
    }
    int64_t page_count() const override { return g_.pages_ ? g_.pages_->page_count() : 1; }
    RowRange page_range(int64_t row) const override {
        if (!g_.pages_) return {1, row_count()};
        return g_.pages_->rows_of_page(page(row));
    }
    RowRange group_range(int level, int64_t row) const override {
        return g_.group_range(level, static_cast<long>(row));
    }

  private:
    const Grid& g_;
};

}  // namespace dw

namespace dw::detail {

// The column facts of a table column of the definition.
ColumnSpec column_spec(const Column& c);

// The text of the named object (platform/grid/dataobjects.h); false when there is none.
bool load_dataobject_text(std::string_view name, std::string& text);

// DataWindow.HorizontalScrollPosition and the other scroll properties the renderer keeps.
bool is_scroll_property(std::string_view property);

bool blank(std::string_view text);

// Reads a sort order "name A, #2 D, expr A" into compiled keys; false when a key does not
// compile.
bool compile_sort(const ComputeSet& computes, std::string_view spec, std::vector<SortKey>& keys);

// Order of two sort keys: nulls first, then by rt::compare.
int sort_compare(const rt::Value& a, const rt::Value& b);

}  // namespace dw::detail
