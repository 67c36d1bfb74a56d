// The purchase statistics report sheet: its design and open event. The exports are in a file
// each beside it.

#include "reports/w_inventmat_graph_broz.h"

#include <cstdint>

#include "common/export/number_texts.h"
#include "platform/runtime/error.h"
#include "platform/runtime/mask.h"
#include "platform/siblings/w_date_define_3.h"
#include "platform/siblings/window_design.h"

namespace app {

// Binds the sheet's open event and, when it fires, loads two nested reports for one period,
// material and plant. The plant is kept in aplant, which the exports print later. Those exports
// also call the summary helper, which needs cw1 to hold a row, so they call it only after checking
// the row count.
void w_inventmat_graph_broz::register_class(sib::Context& ctx) {
    sib::register_window<w_inventmat_graph_broz>(ctx);
}

w_inventmat_graph_broz::w_inventmat_graph_broz(sib::Context& ctx) : ReportSheet(ctx, kDesign) {
    on("open", &w_inventmat_graph_broz::open);
}

long w_inventmat_graph_broz::open() {
    aplant = ctx_.cplant;
    const sib::w_date_define_3& period = sib::open_period_dialog<sib::w_date_define_3>();
    const rt::Date start = period.sti;
    const rt::Date end = period.fti;
    const int64_t code = period.mcode;

    show_period_texts("plant_text", "form_text", start, end);

    // Both nested reports over the same period, material and plant.
    for (const char* name : {"cw1", "cw2"}) {
        dw::Grid& child = dw_1.nested_report(name);
        // The transaction must be set before Retrieve, which queries through it.
        child.SetTransObject(ctx_.sqlca);
        child.Retrieve(start, end, code, aplant);
    }
    remember_size();
    return 0;
}

std::array<rt::Value, 6> w_inventmat_graph_broz::summary_fields(dw::Grid& mcw) {
    using exporting::text_of;
    // A null unit becomes empty text, so the label reads "平均价格():".
    const std::string unit =
        rt::text_or_empty(mcw.GetItemString(1, "material_table_material_funit"));
    // Labels sit at even indexes and figures at odd ones; savedocfile relies on this to insert the
    // former and type the latter.
    return {rt::Value("平均价格(" + unit + "):"),
            text_of(mcw.GetItemNumber(1, "material_all_pfrice"), "0.00"),
            rt::Value("总购入量(" + unit + "):"),
            text_of(mcw.GetItemNumber(1, "material_all_sum"), "0.00"),
            rt::Value("总价值:"),
            text_of(mcw.GetItemNumber(1, "material_all_gpval"), "0.00")};
}

}  // namespace app
