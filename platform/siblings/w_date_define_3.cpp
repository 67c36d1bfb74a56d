// The period-and-material dialog of the purchase statistics report.

#include "platform/siblings/w_date_define_3.h"

#include <string>

#include "platform/db/transaction.h"
#include "platform/siblings/functions.h"

namespace sib {

namespace {

// The plant's raw materials, one row per code in code order: the codes of its records and of
// its purchases, each named as its latest month's record names it, or else as its latest
// purchase does.
constexpr std::string_view kMaterialsSql =
    "SELECT c.code, COALESCE((SELECT m.material_name FROM material_table m WHERE m.plant_name = "
    ":plant AND m.prj_name = 'system' AND m.material_code = c.code ORDER BY m.material_month "
    "DESC LIMIT 1), (SELECT p.material_name FROM plant_material_table p WHERE p.plant_name = "
    ":plant AND p.material_code = c.code ORDER BY p.material_date DESC, p.purchase_no DESC "
    "LIMIT 1)) FROM (SELECT material_code AS code FROM material_table WHERE plant_name = :plant "
    "AND prj_name = 'system' UNION SELECT material_code FROM plant_material_table WHERE "
    "plant_name = :plant) c ORDER BY c.code";

}  // namespace

w_date_define_3::w_date_define_3(Context& ctx)
    : PeriodDialog(ctx, {class_name, "原料采购统计分析报表期间", "w_inventmat_graph_broz"}) {
    // A third row under the period for the raw material, wide enough for a long name.
    Resize(Width(), Height() + 140);
    const rt::Font font{"Arial", 10, 400};
    st_3.Text("原料：");
    rt::place(st_3, 60, 378, 380, 72);
    st_3.alignment = rt::Alignment::Right;
    st_3.back_color(rt::kColorSilver);
    st_3.set_font(font);
    rt::place(ddlb_1, 460, 370, 920, 600);
    ddlb_1.vscroll_bar = true;
    ddlb_1.border_style = rt::Border::Lowered;
    ddlb_1.tab_order = 25;
    ddlb_1.set_font(font);

    on("open", &w_date_define_3::open);
}

long w_date_define_3::open() {
    PeriodDialog::open();
    db::ResultSet rs;
    if (ctx_.sqlca.query(kMaterialsSql, {{"plant", rt::Value(ctx_.cplant)}}, rs) != 0) {
        mivoerror(ctx_, ctx_.sqlca.SQLDBCode, ctx_.sqlca.SQLErrText);
        return 0;
    }
    for (const auto& row : rs.rows) {
        const int64_t code = rt::long_or_zero(row[0]);
        ddlb_1.add_item(std::to_string(code) + " " + rt::text_or_empty(row[1]));
        codes_.push_back(code);
    }
    return 0;
}

bool w_date_define_3::take_inputs() {
    const int chosen = ddlb_1.selected_index();
    if (chosen < 1) {
        ctx_.services().MessageBox("错误", "请选择原料 ！", rt::Icon::StopSign, rt::Buttons::OK);
        ddlb_1.SetFocus();
        return false;
    }
    mcode = codes_[static_cast<size_t>(chosen - 1)];
    return true;
}

}  // namespace sib
