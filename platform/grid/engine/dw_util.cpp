// Helpers of the grid engine: column facts from the definition, named objects, sort orders.

#include <cctype>
#include <cstdint>
#include <cstring>

#include "platform/grid/syntax/dataobjects.h"
#include "platform/grid/engine/dw_internal.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace dw {

// Gives the engine name lookup without regard to case, column facts taken from a definition,
// named-object loading and compiled sort orders. NameHash and NameEq work as a pair: names that
// differ only in ASCII case must land in one bucket, and NameEq then decides equality. A sort
// order goes through compile_sort, which turns its text into keys, and sort_compare then orders
// two key values. Apart from one constant name table, nothing here keeps state between calls.
size_t NameHash::operator()(std::string_view s) const {
    // Eight bytes at a time with the ASCII case bit set: upper- and lower-case names hash alike
    // (other bytes may collide, which NameEq sorts out).
    uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        h = (h ^ (w | 0x2020202020202020ull)) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    // The last 0 to 7 bytes are padded with zeros, so an 11-byte name mixes one full word and then
    // a 3-byte tail. The length in the seed keeps a padded tail apart from a longer name.
    uint64_t w = 0;
    std::memcpy(&w, s.data() + i, s.size() - i);
    h = (h ^ (w | 0x2020202020202020ull)) * 0x100000001B3ull;
    return static_cast<size_t>(h ^ (h >> 32));
}

bool NameEq::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    // Exact spelling is settled by the byte comparison, so the case-folding pass runs only when
    // the bytes differ.
    if (std::memcmp(a.data(), b.data(), a.size()) == 0) return true;
    return iequals(a, b);
}

namespace detail {

namespace {

// Decimal, number and real columns share one value kind. A type the parser left as Other is judged
// by a case-sensitive search of its text, so "ulong" becomes Long.
rt::Kind kind_of(const ColumnType& t) {
    switch (t.kind) {
        case ColumnType::Kind::Char:
            return rt::Kind::String;
        case ColumnType::Kind::Long:
            return rt::Kind::Long;
        case ColumnType::Kind::Decimal:
        case ColumnType::Kind::Number:
        case ColumnType::Kind::Real:
            return rt::Kind::Decimal;
        case ColumnType::Kind::Date:
            return rt::Kind::Date;
        case ColumnType::Kind::DateTime:
            return rt::Kind::DateTime;
        case ColumnType::Kind::Time:
            return rt::Kind::Time;
        case ColumnType::Kind::Other:
            break;
    }
    // ulong, int, ... are whole numbers; anything else is kept as text.
    if (t.text.find("int") != std::string::npos || t.text.find("long") != std::string::npos) {
        return rt::Kind::Long;
    }
    return rt::Kind::String;
}

}  // namespace

ColumnSpec column_spec(const Column& c) {
    ColumnSpec s;
    s.name = c.name;
    s.kind = kind_of(c.type);
    // Length and scale both come from the type's size, so each is set only for its own kind: 0
    // marks a column that is not char, -1 one that is not decimal.
    s.char_length = c.type.kind == ColumnType::Kind::Char ? c.type.size : 0;
    s.decimals = c.type.kind == ColumnType::Kind::Decimal ? c.type.size : -1;
    s.dbname = c.dbname.empty() ? c.name : c.dbname;
    s.updatable = c.updatable;
    s.key = c.key;
    s.where_clause = c.updatewhereclause;
    s.initial = c.initial.value_or("");
    s.validation = c.validation;
    return s;
}

// An unknown name, or a read that throws RuntimeError, gives false; other exceptions pass through
// to the caller.
bool load_dataobject_text(std::string_view name, std::string& text) {
    if (!find_dataobject(name)) return false;
    try {
        text = read_dataobject(name);
    } catch (const rt::RuntimeError&) {
        return false;
    }
    return true;
}

// Matches the whole bare property name, ignoring case; a "DataWindow." prefix must be gone
// already.
bool is_scroll_property(std::string_view p) {
    static const char* const names[] = {"HorizontalScrollPosition",
                                        "HorizontalScrollPosition2",
                                        "HorizontalScrollMaximum",
                                        "HorizontalScrollMaximum2",
                                        "HorizontalScrollSplit",
                                        "VerticalScrollPosition",
                                        "VerticalScrollMaximum",
                                        "FirstRowOnPage",
                                        "LastRowOnPage"};
    for (const char* n : names) {
        if (iequals(p, n)) return true;
    }
    return false;
}

bool blank(std::string_view text) {
    return rt::trim(text).empty();
}

bool compile_sort(const ComputeSet& computes, std::string_view spec, std::vector<SortKey>& keys) {
    keys.clear();
    size_t start = 0;
    int depth = 0;
    std::vector<std::string_view> parts;
    for (size_t i = 0; i <= spec.size(); ++i) {
        // One step past the end acts as a comma, which closes the last part. Commas inside
        // parentheses do not split: "round(x, 2) D, name A" gives two parts.
        char c = i < spec.size() ? spec[i] : ',';
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            parts.push_back(spec.substr(start, i - start));
            start = i + 1;
        }
    }
    for (std::string_view p : parts) {
        p = rt::trim(p);
        if (p.empty()) continue;
        SortKey key;
        // A trailing "A" or "D" after a blank gives the direction.
        size_t sp = p.find_last_of(" \t");
        if (sp != std::string_view::npos) {
            std::string_view dir = rt::trim(p.substr(sp + 1));
            // The last word is cut off only when it is exactly A or D. A lone "a" has no blank
            // before it and stays an expression.
            if (iequals(dir, "a") || iequals(dir, "d")) {
                key.ascending = iequals(dir, "a");
                p = rt::trim(p.substr(0, sp));
            }
        }
        ExprResult r = computes.compile(p);
        // On failure keys still holds the parts compiled so far, so callers must not use it after
        // false.
        if (!r.ok()) return false;
        key.expr = std::move(r.expr);
        keys.push_back(std::move(key));
    }
    return true;
}

int sort_compare(const rt::Value& a, const rt::Value& b) {
    if (a.is_null() || b.is_null()) return a.is_null() == b.is_null() ? 0 : (a.is_null() ? -1 : 1);
    try {
        // Values that have no order, or whose comparison throws, count as equal.
        auto c = rt::compare(a, b);
        return c ? *c : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace detail
}  // namespace dw
