// The add dialog of estimation entries.

#include "platform/siblings/w_add_kc.h"

#include <set>
#include <utility>

#include "platform/runtime/runtime.h"

namespace sib {

namespace {

// The candidates after the tick `sel`: the list's columns and the objects that show them.
constexpr std::string_view kListColumns = R"( column=(type=long name=material_code )
 column=(type=char(30) name=material_name )
 column=(type=long name=element_code )
 column=(type=char(30) name=element_name ))";
constexpr std::string_view kListObjects =
    R"(text(band=header alignment="2" text="原料编号" border="6" color="16711680" x="173" y="6" height="64" width="240" name=material_code_t font.face="Arial" font.height="-10" font.weight="400" background.mode="2" background.color="12632256" )
text(band=header alignment="2" text="原料名称" border="6" color="16711680" x="421" y="6" height="64" width="526" name=material_name_t font.face="Arial" font.height="-10" font.weight="400" background.mode="2" background.color="12632256" )
text(band=header alignment="2" text="估测营养素" border="6" color="16711680" x="955" y="6" height="64" width="526" name=element_name_t font.face="Arial" font.height="-10" font.weight="400" background.mode="2" background.color="12632256" )
column(band=detail id=2 alignment="2" tabsequence=0 border="5" color="0" x="173" y="6" height="64" width="240" format="[general]" name=material_code font.face="Arial" font.height="-9" font.weight="400" background.mode="2" background.color="16777215" )
column(band=detail id=3 alignment="0" tabsequence=0 border="5" color="0" x="421" y="6" height="64" width="526" format="[general]" name=material_name font.face="Arial" font.height="-9" font.weight="400" background.mode="2" background.color="16777215" )
column(band=detail id=5 alignment="0" tabsequence=0 border="5" color="0" x="955" y="6" height="64" width="526" format="[general]" name=element_name font.face="Arial" font.height="-9" font.weight="400" background.mode="2" background.color="16777215" ))";

// An entry as the sheet keys it: raw material and target nutrient.
using EntryKey = std::pair<int64_t, std::string>;

std::set<EntryKey> entries_of(dw::DataWindow& grid) {
    std::set<EntryKey> out;
    for (long r = 1, n = grid.RowCount(); r <= n; ++r) {
        const rt::Value code = grid.GetItemNumber(r, "material_code");
        const rt::Value name = grid.GetItemString(r, "element_name");
        if (!code.is_null() && !name.is_null()) out.emplace(code.as_long(), name.as_string());
    }
    return out;
}

}  // namespace

EstimationTarget* open_estimation_target(Context& ctx) {
    return dynamic_cast<EstimationTarget*>(ctx.runtime.global_reference("w_kc"));
}

w_add_kc::w_add_kc(Context& ctx)
    : AddDialog(ctx, class_name, "增加估测原料", 1700, kListColumns, kListObjects,
                open_estimation_target) {}

void w_add_kc::fill_list(EstimationTarget& target) {
    const std::set<EntryKey> present = entries_of(target.entry_grid());
    db::ResultSet rs;
    if (ctx_.sqlca.query(
            "SELECT material_table.material_code, material_table.material_name, "
            "element_table.element_code, element_table.element_name FROM material_table, "
            "element_table WHERE material_table.plant_name = :plant AND material_table.prj_name "
            "= 'system' AND material_table.material_month = :month AND element_table.plant_name "
            "= :plant AND element_table.prj_name = 'system' AND element_table.element_type = 'L' "
            "AND element_table.element_name IS NOT NULL ORDER BY material_table.material_code, "
            "element_table.element_sort, element_table.element_code",
            {{"plant", target.estimation_plant()},
             {"month", static_cast<int64_t>(target.estimation_month())}},
            rs) != 0) {
        ctx_.services().MessageBox("错误", "读取原料和营养素失败：" + ctx_.sqlca.SQLErrText,
                                   rt::Icon::StopSign, rt::Buttons::OK);
        return;
    }
    ctx_.sqlca.commit();  // a read only: ends the transaction it opened
    for (const auto& row : rs.rows) {
        if (present.count(EntryKey{row[0].as_long(), row[3].as_string()}) != 0) continue;
        const long r = dw_1.InsertRow(0);
        dw_1.SetItem(r, "material_code", row[0]);
        dw_1.SetItem(r, "material_name", row[1]);
        dw_1.SetItem(r, "element_code", row[2]);
        dw_1.SetItem(r, "element_name", row[3]);
    }
}

void w_add_kc::add_ticked(EstimationTarget& target) {
    dw::DataWindow& grid = target.entry_grid();
    for (long r = 1, n = dw_1.RowCount(); r <= n; ++r) {
        if (!add_dialog_ticked(dw_1, r)) continue;
        const long row = grid.InsertRow(0);
        grid.SetItem(row, "material_code", dw_1.GetItemNumber(r, "material_code"));
        grid.SetItem(row, "element_name", dw_1.GetItemString(r, "element_name"));
        grid.SetItem(row, "material_name", dw_1.GetItemString(r, "material_name"));
        grid.SetItem(row, "plant_name", target.estimation_plant());
        grid.SetItem(row, "prj_name", "system");
        grid.SetItem(row, "material_month", static_cast<int64_t>(target.estimation_month()));
        ++added;
    }
}

}  // namespace sib
