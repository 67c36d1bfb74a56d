// "增加" of the tracking sheet: a new entry, numbered and dated today, with a snapshot of the
// scheme's composite report.

#include <algorithm>
#include <cmath>

#include "archive/w_make_doc_trace.h"
#include "platform/runtime/error.h"

namespace app {

namespace {

enum class Read { Number, Text };

// A snapshot column and the report column it copies.
struct Copy {
    const char* target;
    const char* source;
    Read read;
};

constexpr Copy kMaterialCopies[] = {
    {"material_code", "material_table_material_code", Read::Number},
    {"material_name", "material_table_material_name", Read::Text},
    {"material_price", "material_table_material_price", Read::Number},
    {"material_per", "material_table_material_rper", Read::Number},
    {"low_limit", "compute_0003", Read::Number},
    {"up_limit", "compute_0004", Read::Number},
    {"low_sprice", "compute_0018", Read::Number},
    {"up_sprice", "compute_0019", Read::Number},
    {"material_dec", "material_table_material_dec", Read::Number},
};

constexpr Copy kNutrientCopies[] = {
    {"element_name", "element_table_element_name", Read::Text},
    {"element_per", "element_table_element_rper", Read::Number},
    {"low_limit", "elementofdfprice", Read::Number},
    {"up_limit", "elementofufprice", Read::Number},
    {"low_sprice", "element_table_element_sprice", Read::Number},
    {"up_sprice", "element_table_element_usprice", Read::Number},
    {"element_dec", "element_table_element_dec", Read::Number},
};

// The key of the entry the snapshot rows belong to.
struct EntryKey {
    std::string plant;
    std::string scheme;
    int64_t number;
};

// Appends to `target` one snapshot row per row of the report's buffer, in row order.
template <size_t N>
void snapshot(dw::Grid& report, dw::Buffer buffer, dw::Grid& target, const EntryKey& key,
              const Copy (&copies)[N]) {
    const long rows = buffer == dw::Buffer::Filter ? report.FilteredCount() : report.RowCount();
    for (long i = 1; i <= rows; ++i) {
        const long row = target.InsertRow(0);
        target.SetItem(row, "plant_name", key.plant);
        target.SetItem(row, "prj_name", key.scheme);
        target.SetItem(row, "prj_no", key.number);
        for (const Copy& c : copies) {
            target.SetItem(row, c.target,
                           c.read == Read::Number ? report.GetItemNumber(i, c.source, buffer)
                                                  : report.GetItemString(i, c.source, buffer));
        }
    }
}

}  // namespace

int64_t w_make_doc_trace::next_entry_number() const {
    const rt::Value count = dw_1.GetItemNumber(1, "prj_runallnum");
    int64_t largest = count.is_null() ? 0 : static_cast<int64_t>(std::trunc(count.as_double()));
    for (long r = 1, n = dw_2.RowCount(); r <= n; ++r) {
        largest = std::max(largest, rt::long_or_zero(dw_2.GetItemNumber(r, "prj_no")));
    }
    return largest + 1;
}

long w_make_doc_trace::cb_1_clicked() {
    if (dw_1.RowCount() == 0) {
        ctx_.services().MessageBox("警告", "该配方还没有建立配方档案，不能增加追踪记录 ！",
                                   rt::Icon::Exclamation, rt::Buttons::OK);
        return 0;
    }
    const EntryKey key{aplant, rt::text_or_empty(dw_1.GetItemString(1, "prj_name")),
                       next_entry_number()};
    dw_1.SetItem(1, "prj_runallnum", key.number);

    const long row = dw_2.InsertRow(0);
    dw_2.SetRow(row);
    dw_2.SetItem(row, "plant_name", key.plant);
    dw_2.SetItem(row, "prj_name", key.scheme);
    dw_2.SetItem(row, "prj_no", key.number);
    const rt::Value today(ctx_.today());
    dw_2.SetItem(row, "prj_rundate", today);
    dw_2.SetItem(row, "prj_adoptdate", today);
    dw_1.SetItem(1, "prj_newnestdate", today);
    dw_3.ScrollToRow(row);

    dw::Grid& mat = dw_instance.nested_report("mat_report");
    snapshot(mat, dw::Buffer::Primary, dw_mat, key, kMaterialCopies);
    snapshot(mat, dw::Buffer::Filter, dw_mat, key, kMaterialCopies);
    snapshot(dw_instance.nested_report("ele_report"), dw::Buffer::Primary, dw_ele, key, kNutrientCopies);
    return 0;
}

}  // namespace app
