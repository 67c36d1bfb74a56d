// The report period dialogs' base.

#include "platform/siblings/period_dialog.h"

#include <optional>

#include "platform/runtime/mask.h"
#include "platform/runtime/runtime.h"
#include "platform/siblings/window_design.h"

namespace sib {

namespace {

constexpr std::string_view kDateMask = "yyyy-mm-dd";

std::string date_text(const rt::Date& d) {
    return rt::format(rt::Value(d), kDateMask);
}

}  // namespace

PeriodDialog::PeriodDialog(Context& ctx, const Design& design)
    : rt::Window(ctx.runtime, std::string(design.class_name)),
      ctx_(ctx),
      report_class_(design.report_class) {
    design_response(*this, {design.title, 1100, 900, 1480, 540});

    const rt::Font font{"Arial", 10, 400};
    struct Row {
        rt::StaticText& label;
        const char* text;
        rt::EditMask& field;
        int y, tab;
    };
    for (const Row& r :
         {Row{st_1, "起始日期：", em_1, 90, 10}, Row{st_2, "终止日期：", em_2, 230, 20}}) {
        r.label.Text(r.text);
        rt::place(r.label, 60, r.y + 8, 380, 72);
        r.label.alignment = rt::Alignment::Right;
        r.label.back_color(rt::kColorSilver);
        r.label.set_font(font);
        r.field.Mask(std::string(kDateMask));
        rt::place(r.field, 460, r.y, 520, 88);
        r.field.border_style = rt::Border::Lowered;
        r.field.tab_order = r.tab;
        r.field.set_font(font);
    }
    design_buttons(
        {{cb_1, "确定", 1100, 90, 280, 100, 30}, {cb_2, "取消", 1100, 230, 280, 100, 40}}, font);
    cb_1.is_default = true;
    cb_2.is_cancel = true;

    on("open", &PeriodDialog::open);
    on(cb_1, "clicked", &PeriodDialog::cb_1_clicked);
    on(cb_2, "clicked", &PeriodDialog::cb_2_clicked);
}

long PeriodDialog::open() {
    fti = ctx_.today();
    sti = rt::Date{fti.year, fti.month, 1};
    em_1.Text(date_text(sti));
    em_2.Text(date_text(fti));
    cb_1.Enabled(ctx_.runtime.has_class(report_class_));
    return 0;
}

long PeriodDialog::cb_1_clicked() {
    const std::optional<rt::Date> start = rt::parse_date(em_1.Text());
    const std::optional<rt::Date> end = rt::parse_date(em_2.Text());
    if (!start || !end) {
        ctx_.services().MessageBox("错误", "日期不合法，请按“年-月-日”重新输入 ！",
                                   rt::Icon::StopSign, rt::Buttons::OK);
        (start ? em_2 : em_1).SetFocus();
        return 0;
    }
    if (*start > *end) {
        ctx_.services().MessageBox("错误", "起始日期不能晚于终止日期 ！", rt::Icon::StopSign,
                                   rt::Buttons::OK);
        em_1.SetFocus();
        return 0;
    }
    if (!take_inputs()) return 0;
    sti = *start;
    fti = *end;
    if (auto* frame = dynamic_cast<rt::Window*>(ctx_.frame); frame != nullptr && frame->is_open()) {
        ctx_.runtime.open_sheet(report_class_, *frame);
    } else {
        ctx_.runtime.Open(report_class_);
    }
    Close();
    return 0;
}

long PeriodDialog::cb_2_clicked() {
    Close();
    return 0;
}

}  // namespace sib
