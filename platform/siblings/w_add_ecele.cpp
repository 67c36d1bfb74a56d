// The add dialog of nutrients.

#include "platform/siblings/w_add_ecele.h"

#include <set>

#include "platform/runtime/runtime.h"

namespace sib {

namespace {

// The candidates after the tick `sel`: the list's columns and the objects that show them.
constexpr std::string_view kListColumns = R"( column=(type=long name=element_code )
 column=(type=char(30) name=element_name )
 column=(type=char(1) name=element_type )
 column=(type=char(80) name=compute_string )
 column=(type=char(10) name=element_unit )
 column=(type=long name=element_dec )
 column=(type=long name=element_sort ))";
constexpr std::string_view kListObjects =
    R"(text(band=header alignment="2" text="编号" border="6" color="16711680" x="173" y="6" height="64" width="200" name=element_code_t font.face="Arial" font.height="-10" font.weight="400" background.mode="2" background.color="12632256" )
text(band=header alignment="2" text="营养素名称" border="6" color="16711680" x="381" y="6" height="64" width="526" name=element_name_t font.face="Arial" font.height="-10" font.weight="400" background.mode="2" background.color="12632256" )
text(band=header alignment="2" text="单位" border="6" color="16711680" x="915" y="6" height="64" width="200" name=element_unit_t font.face="Arial" font.height="-10" font.weight="400" background.mode="2" background.color="12632256" )
column(band=detail id=2 alignment="2" tabsequence=0 border="5" color="0" x="173" y="6" height="64" width="200" format="[general]" name=element_code font.face="Arial" font.height="-9" font.weight="400" background.mode="2" background.color="16777215" )
column(band=detail id=3 alignment="2" tabsequence=0 border="5" color="0" x="381" y="6" height="64" width="526" format="[general]" name=element_name font.face="Arial" font.height="-9" font.weight="400" background.mode="2" background.color="16777215" )
column(band=detail id=6 alignment="2" tabsequence=0 border="5" color="0" x="915" y="6" height="64" width="200" format="[general]" name=element_unit font.face="Arial" font.height="-9" font.weight="400" background.mode="2" background.color="16777215" ))";

}  // namespace

w_add_ecele::w_add_ecele(Context& ctx)
    : AddDialog(ctx, class_name, "增加营养素", 1300, kListColumns, kListObjects,
                open_selection_target) {}

void w_add_ecele::fill_list(SelectionTarget& target) {
    std::set<int64_t> taken;
    add_dialog_codes(target.selection_grid(2), "element_code", taken);
    add_dialog_codes(target.all_nutrients_grid(), "element_code", taken);

    db::ResultSet rs;
    if (ctx_.sqlca.query("SELECT element_code, element_name, element_type, compute_string, "
                         "element_unit, element_dec, element_sort FROM element_table WHERE "
                         "plant_name = :plant AND prj_name = 'system' ORDER BY element_sort, "
                         "element_code",
                         {{"plant", target.selection_plant()}}, rs) != 0) {
        ctx_.services().MessageBox("错误", "读取营养素失败：" + ctx_.sqlca.SQLErrText,
                                   rt::Icon::StopSign, rt::Buttons::OK);
        return;
    }
    ctx_.sqlca.commit();  // a read only: ends the transaction it opened
    for (const auto& row : rs.rows) {
        if (taken.count(row[0].as_long()) != 0) continue;
        const long r = dw_1.InsertRow(0);
        static constexpr const char* kColumns[] = {"element_code",   "element_name", "element_type",
                                                   "compute_string", "element_unit", "element_dec",
                                                   "element_sort"};
        for (size_t c = 0; c < std::size(kColumns); ++c) dw_1.SetItem(r, kColumns[c], row[c]);
    }
}

void w_add_ecele::add_ticked(SelectionTarget& target) {
    dw::DataWindow& grid = target.selection_grid(2);
    for (long r = 1, n = dw_1.RowCount(); r <= n; ++r) {
        if (!add_dialog_ticked(dw_1, r)) continue;
        const int slot = target.getmenumber(2);
        if (slot == 0) {
            ctx_.services().MessageBox("警告",
                                       "80 个营养素列序号已经用完，其余选中的营养素没有增加 ！",
                                       rt::Icon::Exclamation, rt::Buttons::OK);
            break;
        }
        const long row = grid.InsertRow(0);
        grid.SetItem(row, "element_code", dw_1.GetItemNumber(r, "element_code"));
        grid.SetItem(row, "element_name", dw_1.GetItemString(r, "element_name"));
        grid.SetItem(row, "element_type", dw_1.GetItemString(r, "element_type"));
        grid.SetItem(row, "compute_string", dw_1.GetItemString(r, "compute_string"));
        grid.SetItem(row, "element_unit", dw_1.GetItemString(r, "element_unit"));
        const rt::Value dec = dw_1.GetItemNumber(r, "element_dec");
        grid.SetItem(row, "element_dec", dec.is_null() ? rt::Value(int64_t{2}) : dec);
        const rt::Value sort = dw_1.GetItemNumber(r, "element_sort");
        grid.SetItem(row, "element_sort", sort.is_null() ? rt::Value(int64_t{0}) : sort);
        grid.SetItem(row, "element_sel", "Y");
        grid.SetItem(row, "element_atype", int64_t{1});
        grid.SetItem(row, "plant_name", target.selection_plant());
        grid.SetItem(row, "prj_name", "system");
        grid.SetItem(row, "e_Number", static_cast<int64_t>(slot));
        target.setmenumber(2, slot, 1);
        ++added;
    }
}

}  // namespace sib
