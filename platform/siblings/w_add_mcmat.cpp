// The add dialog of raw materials, what both add dialogs are made of, and how they find the
// selection window.

#include "platform/siblings/w_add_mcmat.h"

#include <cassert>
#include <set>
#include <utility>

#include "platform/runtime/runtime.h"
#include "platform/siblings/window_design.h"

namespace sib {

namespace {

// The candidates after the tick `sel`: the list's columns and the objects that show them; only
// `sel` and `material_stype` (bulk 1 or minor 2) take input.
constexpr std::string_view kListColumns = R"( column=(type=long name=material_code )
 column=(type=char(10) name=material_ecode )
 column=(type=char(30) name=material_name )
 column=(type=long name=material_stype initial="1" validation="material_stype = 1 or material_stype = 2" )
 column=(type=decimal(4) name=material_price )
 column=(type=char(10) name=material_unit )
 column=(type=long name=material_dec ))";
constexpr std::string_view kListObjects =
    R"(text(band=header alignment="2" text="编号" border="6" color="16711680" x="173" y="6" height="64" width="200" name=material_code_t font.face="Arial" font.height="-10" font.weight="400" background.mode="2" background.color="12632256" )
text(band=header alignment="2" text="代码" border="6" color="16711680" x="381" y="6" height="64" width="240" name=material_ecode_t font.face="Arial" font.height="-10" font.weight="400" background.mode="2" background.color="12632256" )
text(band=header alignment="2" text="原料名称" border="6" color="16711680" x="629" y="6" height="64" width="526" name=material_name_t font.face="Arial" font.height="-10" font.weight="400" background.mode="2" background.color="12632256" )
text(band=header alignment="2" text="类别" border="6" color="16711680" x="1163" y="6" height="64" width="160" name=material_stype_t font.face="Arial" font.height="-10" font.weight="400" background.mode="2" background.color="12632256" )
column(band=detail id=2 alignment="2" tabsequence=0 border="5" color="0" x="173" y="6" height="64" width="200" format="[general]" name=material_code font.face="Arial" font.height="-9" font.weight="400" background.mode="2" background.color="16777215" )
column(band=detail id=3 alignment="2" tabsequence=0 border="5" color="0" x="381" y="6" height="64" width="240" format="[general]" name=material_ecode font.face="Arial" font.height="-9" font.weight="400" background.mode="2" background.color="16777215" )
column(band=detail id=4 alignment="2" tabsequence=0 border="5" color="0" x="629" y="6" height="64" width="526" format="[general]" name=material_name font.face="Arial" font.height="-9" font.weight="400" background.mode="2" background.color="16777215" )
column(band=detail id=5 alignment="2" tabsequence=20 border="5" color="0" x="1163" y="6" height="64" width="160" format="[general]" name=material_stype edit.limit=0 font.face="Arial" font.height="-9" font.weight="400" background.mode="2" background.color="16777215" ))";

}  // namespace

SelectionTarget* open_selection_target(Context& ctx) {
    return dynamic_cast<SelectionTarget*>(ctx.runtime.global_reference("w_mec"));
}

void build_add_dialog(rt::Window& dialog, std::string title, int width, dw::DataWindow& list,
                      std::string_view columns, std::string_view objects, rt::CommandButton& ok,
                      rt::CommandButton& cancel) {
    design_response(dialog, {std::move(title), 500, 300, width, 1300});

    rt::place(list, 37, 32, width - 100, 1000);
    list.tab_order = 10;
    list.border_style = rt::Border::Lowered;
    std::string syntax = R"(release 5;
datawindow(units=0 color=12632256 processing=1 grid.lines=0 )
header(height=77 color="536870912" )
summary(height=1 color="536870912" )
footer(height=1 color="536870912" )
detail(height=77 color="536870912" )
table( column=(type=long name=sel initial="0" )
)";
    syntax.append(columns).append("\n )\n");
    syntax +=
        R"(text(band=header alignment="2" text="选择" border="6" color="16711680" x="5" y="6" height="64" width="160" name=sel_t font.face="Arial" font.height="-10" font.weight="400" background.mode="2" background.color="12632256" )
column(band=detail id=1 alignment="2" tabsequence=10 border="5" color="0" x="5" y="6" height="64" width="160" format="[general]" name=sel checkbox.on="1" checkbox.off="0" font.face="Arial" font.height="-9" font.weight="400" background.mode="2" background.color="16777215" )
)";
    syntax.append(objects).append("\n");
    std::string error;
    const int created = list.Create(syntax, error);
    (void)created;
    assert(created == 1 && "the list definition is part of this program");

    design_buttons({{ok, "确定", width - 800, 1070, 300, 93, 20},
                    {cancel, "取消", width - 400, 1070, 300, 93, 30}});
    ok.is_default = true;
    cancel.is_cancel = true;
    dialog.on(cancel.name(), "clicked", [&dialog](const rt::Args&) {
        dialog.Close();
        return 0L;
    });
}

void add_dialog_codes(dw::DataWindow& grid, std::string_view column, std::set<int64_t>& out) {
    for (long r = 1, n = grid.RowCount(); r <= n; ++r) {
        const rt::Value code = grid.GetItemNumber(r, column);
        if (!code.is_null()) out.insert(code.as_long());
    }
}

bool add_dialog_ticked(dw::DataWindow& list, long row) {
    const rt::Value sel = list.GetItemNumber(row, "sel");
    return !sel.is_null() && sel.as_long() == 1;
}

w_add_mcmat::w_add_mcmat(Context& ctx)
    : AddDialog(ctx, class_name, "增加原料", 1700, kListColumns, kListObjects,
                open_selection_target) {}

void w_add_mcmat::fill_list(SelectionTarget& target) {
    std::set<int64_t> selected;
    add_dialog_codes(target.selection_grid(1), "material_code", selected);

    // One row per raw material: its record of the month, else its latest record of the plant,
    // else the pseudo plant's record.
    db::ResultSet rs;
    const std::string plant = target.selection_plant();
    if (ctx_.sqlca.query(
            "SELECT material_code, material_ecode, material_name, material_price, material_unit, "
            "material_dec FROM material_table WHERE prj_name = 'system' AND (plant_name = :plant "
            "OR (plant_name = 'system' AND material_month = 0)) ORDER BY material_code, CASE WHEN "
            "plant_name = :plant AND material_month = :month THEN 0 WHEN plant_name = :plant THEN "
            "1 ELSE 2 END, material_month DESC",
            {{"plant", plant}, {"month", static_cast<int64_t>(target.selection_month())}},
            rs) != 0) {
        ctx_.services().MessageBox("错误", "读取原料失败：" + ctx_.sqlca.SQLErrText,
                                   rt::Icon::StopSign, rt::Buttons::OK);
        return;
    }
    ctx_.sqlca.commit();  // a read only: ends the transaction it opened
    int64_t last = 0;
    bool any = false;
    for (const auto& row : rs.rows) {
        const int64_t code = row[0].as_long();
        if ((any && code == last) || selected.count(code) != 0) continue;
        any = true;
        last = code;
        const long r = dw_1.InsertRow(0);
        dw_1.SetItem(r, "material_code", row[0]);
        dw_1.SetItem(r, "material_ecode", row[1]);
        dw_1.SetItem(r, "material_name", row[2]);
        dw_1.SetItem(r, "material_price", row[3]);
        dw_1.SetItem(r, "material_unit", row[4]);
        dw_1.SetItem(r, "material_dec", row[5]);
    }
}

void w_add_mcmat::add_ticked(SelectionTarget& target) {
    dw::DataWindow& grid = target.selection_grid(1);
    for (long r = 1, n = dw_1.RowCount(); r <= n; ++r) {
        if (!add_dialog_ticked(dw_1, r)) continue;
        const rt::Value code = dw_1.GetItemNumber(r, "material_code");
        const int slot =
            code.is_null() ? target.getmenumber(1) : target.slot_for_material(code.as_long());
        if (slot == 0) {
            ctx_.services().MessageBox("警告", "80 个原料列序号已经用完，其余选中的原料没有增加 ！",
                                       rt::Icon::Exclamation, rt::Buttons::OK);
            break;
        }
        const rt::Value stype_value = dw_1.GetItemNumber(r, "material_stype");
        const int64_t stype = stype_value.is_null() ? 1 : stype_value.as_long();
        // After the last raw material of its group.
        int64_t sort = 0;
        for (long i = 1, m = grid.RowCount(); i <= m; ++i) {
            const rt::Value s = grid.GetItemNumber(i, "material_stype");
            const rt::Value o = grid.GetItemNumber(i, "material_sort");
            if (!s.is_null() && s.as_long() == stype && !o.is_null() && o.as_long() > sort) {
                sort = o.as_long();
            }
        }
        const long row = grid.InsertRow(0);
        grid.SetItem(row, "material_code", dw_1.GetItemNumber(r, "material_code"));
        grid.SetItem(row, "material_ecode", dw_1.GetItemString(r, "material_ecode"));
        grid.SetItem(row, "material_name", dw_1.GetItemString(r, "material_name"));
        grid.SetItem(row, "material_stype", stype);
        grid.SetItem(row, "material_sort", sort + 1);
        const rt::Value dec = dw_1.GetItemNumber(r, "material_dec");
        grid.SetItem(row, "material_dec", dec.is_null() ? rt::Value(int64_t{2}) : dec);
        const rt::Value price = dw_1.GetItemNumber(r, "material_price");
        grid.SetItem(row, "material_price", price.is_null() ? rt::Value(0.0) : price);
        const rt::Value unit = dw_1.GetItemString(r, "material_unit");
        grid.SetItem(row, "material_unit", unit.is_null() ? rt::Value("吨") : unit);
        grid.SetItem(row, "plant_name", target.selection_plant());
        grid.SetItem(row, "prj_name", "system");
        grid.SetItem(row, "material_month", static_cast<int64_t>(target.selection_month()));
        grid.SetItem(row, "m_Number", static_cast<int64_t>(slot));
        target.setmenumber(1, slot, 1);
        ++added;
    }
}

}  // namespace sib
