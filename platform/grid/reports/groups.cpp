// Group levels of a definition and the row ranges they cut the rows into.

#include "platform/grid/reports/groups.h"

#include <algorithm>

namespace dw {

std::vector<std::string> list_items(std::string_view list) {
    std::vector<std::string> items;
    std::string item;
    bool in_quote = false;
    for (size_t i = 0; i < list.size(); ++i) {
        char ch = list[i];
        if (!in_quote) {
            if (ch == '"') in_quote = true;
            continue;
        }
        if (ch == '~' && i + 1 < list.size()) {
            item += list[++i];
        } else if (ch == '"') {
            in_quote = false;
            items.push_back(std::move(item));
            item.clear();
        } else {
            item += ch;
        }
    }
    return items;
}

namespace {

bool yes(std::string_view v) {
    return iequals(v, "yes") || iequals(v, "true") || v == "1";
}

}  // namespace

std::vector<GroupLevel> group_levels(const Definition& d) {
    std::vector<GroupLevel> out;
    for (const Element& b : d.bands) {
        if (!iequals(b.kind, "group")) continue;
        GroupLevel g;
        g.level = static_cast<int>(b.props.get_long("level", 0));
        if (g.level < 1) continue;
        if (const PropertyValue* by = b.props.find("by")) {
            g.by = by->list ? list_items(by->value) : std::vector<std::string>{by->value};
        }
        g.header_height = b.props.get_long("header.height", 0);
        g.trailer_height = b.props.get_long("trailer.height", 0);
        g.new_page = yes(b.props.get("newpage"));
        g.reset_page_count = yes(b.props.get("resetpagecount"));
        out.push_back(std::move(g));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const GroupLevel& a, const GroupLevel& b) { return a.level < b.level; });
    return out;
}

namespace {

bool same_key(const rt::Value& a, const rt::Value& b) {
    if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
    try {
        auto c = rt::compare(a, b);
        return c && *c == 0;
    } catch (...) {
        return false;  // values of kinds that cannot be compared differ
    }
}

}  // namespace

std::vector<std::vector<RowRange>> cut_groups(const std::vector<std::vector<rt::Value>>& keys,
                                              const std::vector<size_t>& key_counts) {
    size_t levels = key_counts.size();
    std::vector<std::vector<RowRange>> out(levels);
    int64_t n = static_cast<int64_t>(keys.size());
    if (n == 0) return out;
    for (size_t l = 0; l < levels; ++l) out[l].push_back({1, 1});
    for (int64_t r = 2; r <= n; ++r) {
        const auto& prev = keys[static_cast<size_t>(r - 2)];
        const auto& cur = keys[static_cast<size_t>(r - 1)];
        // The outermost level one of whose items changed: it and every inner level break here.
        size_t broken = levels;
        size_t item = 0;
        for (size_t l = 0; l < levels && broken == levels; ++l) {
            for (size_t k = 0; k < key_counts[l]; ++k, ++item) {
                if (item < prev.size() && item < cur.size() && !same_key(prev[item], cur[item])) {
                    broken = l;
                    break;
                }
            }
        }
        for (size_t l = 0; l < levels; ++l) {
            if (l >= broken) {
                out[l].push_back({r, r});
            } else {
                out[l].back().last = r;
            }
        }
    }
    return out;
}

}  // namespace dw
