#pragma once

// A small in-memory grid for the expression tests, fuzz target and benchmark: named columns
// (numbered from 1), rows of values, the computes of a ComputeSet, edit text, current row,
// group ranges and a fixed clock.

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/expressions/expr.h"

namespace dw::testing {

struct FakeColumn {
    std::string name;
    rt::Kind kind;
};

// Thread contract: single-threaded test helper.
class FakeTable : public NameResolver, public EvalContext {
  public:
    explicit FakeTable(std::vector<FakeColumn> columns)
        : columns_(std::move(columns)), computes_(std::make_unique<ComputeSet>(*this)) {}

    // --- NameResolver
    std::optional<ColumnRef> find_column(std::string_view name) const override {
        for (size_t i = 0; i < columns_.size(); ++i) {
            if (iequals(columns_[i].name, name))
                return ColumnRef{static_cast<int>(i + 1), columns_[i].kind};
        }
        return std::nullopt;
    }
    std::optional<ColumnRef> find_column_number(int number) const override {
        if (number < 1 || number > static_cast<int>(columns_.size())) return std::nullopt;
        return ColumnRef{number, columns_[number - 1].kind};
    }

    // --- EvalContext
    int64_t row_count() const override { return static_cast<int64_t>(rows.size()); }
    rt::Value column_value(int column, int64_t row) const override {
        return rows.at(row - 1).at(column - 1);
    }
    bool column_number(int column, int64_t row, double& out) const override {
        const rt::Value& v = rows[row - 1][column - 1];
        if (v.is_null() || !v.is_number()) return false;
        out = v.as_double();
        return true;
    }
    const ComputeSet* compute_set() const override { return computes_.get(); }
    std::string edit_text() const override { return text; }
    int64_t current_row() const override { return current; }
    RowRange group_range(int level, int64_t row) const override {
        for (const RowRange& g : groups)
            if (row >= g.first && row <= g.last) return g;
        return {1, row_count()};
    }
    int64_t page(int64_t row) const override { return page_number; }
    int64_t page_count() const override { return pages; }
    rt::DateTime now() const override { return rt::DateTime{{2026, 3, 4}, 5, 6, 7, 0}; }

    // --- helpers
    int column(std::string_view name) const { return find_column(name)->index; }
    // SetItem as the grid does it: store and tell the aggregate cache.
    void set(int64_t row, std::string_view name, rt::Value v) {
        int c = column(name);
        rows[row - 1][c - 1] = std::move(v);
        computes_->aggregates().invalidate(c, row);
    }
    ComputeSet& computes() { return *computes_; }
    rt::Value compute(std::string_view name, int64_t row = 1) const {
        return compute_value(*computes_->find(name), row);
    }

    std::vector<std::vector<rt::Value>> rows;
    std::string text;
    int64_t current = 0;
    std::vector<RowRange> groups;
    int64_t page_number = 1;
    int64_t pages = 1;

  private:
    static bool iequals(std::string_view a, std::string_view b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    }

    std::vector<FakeColumn> columns_;
    std::unique_ptr<ComputeSet> computes_;
};

}  // namespace dw::testing
