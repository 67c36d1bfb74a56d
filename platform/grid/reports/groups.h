#pragma once

// Groups of a report definition: the `group(level=n by=("col", ...) header.height=...
// trailer.height=... newpage=yes resetpagecount=yes)` bands, and the row ranges they cut the
// primary buffer into. A group of level n starts at every row where one of the `by` values of
// levels 1..n differs from the row before (rows are taken in buffer order: the retrieve's ORDER
// BY or a Sort puts the rows of one group together). Objects of a group's header band are
// written `band=header.<n>`, those of its trailer band `band=trailer.<n>`.
//
// Aggregates "for group n" (expr.h) are evaluated over these ranges; the renderer uses the same
// ranges to place the group header and trailer bands.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/syntax/definition.h"
#include "platform/grid/expressions/expr.h"

namespace dw {

// One group level as the definition writes it. Plain data; any thread.
struct GroupLevel {
    int level = 0;                  // 1, 2, ... (outermost first)
    std::vector<std::string> by;    // column names or expressions, as written
    long long header_height = 0;    // header.height, layout units
    long long trailer_height = 0;   // trailer.height, layout units
    bool new_page = false;          // newpage=yes: each group starts on a new page
    bool reset_page_count = false;  // resetpagecount=yes: page() restarts at each group
};

// The group levels of a definition, ordered by level. A group band without a valid level
// (missing or below 1) is skipped.
std::vector<GroupLevel> group_levels(const Definition& d);

// The values of a parenthesised list property (`by=("a", "b")`): the quoted items, unescaped.
std::vector<std::string> list_items(std::string_view list);

// The row ranges of each group level, given per row the values of every level's `by` items
// one after the other (keys[row - 1]: the items of level 1, then those of level 2, ...) and the
// number of items of each level (key_counts[level - 1]). A level breaks where one of its own
// items or of an outer level's changes. Nulls compare equal to nulls.
// Plain function; any thread.
std::vector<std::vector<RowRange>> cut_groups(const std::vector<std::vector<rt::Value>>& keys,
                                              const std::vector<size_t>& key_counts);

}  // namespace dw
