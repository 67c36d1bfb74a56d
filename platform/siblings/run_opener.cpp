// The windows from which formula runs are started (run_opener.h).

#include "platform/siblings/run_opener.h"

#include "platform/siblings/window_design.h"

namespace sib {

RunOpener::RunOpener(Context& ctx, std::string class_name, std::string title,
                     std::string dialog_class)
    : rt::Window(ctx.runtime, std::move(class_name)), dialog_class_(std::move(dialog_class)) {
    window_type = rt::WindowType::Popup;
    Title(std::move(title));
    title_bar = control_menu = min_box = true;
    back_color(rt::kColorSilver);
    Move(402, 160);
    Resize(1600, 900);
    const rt::Font arial{"Arial", 10, 400};
    st_1.set_font(arial);
    st_1.back_color(rt::kColorSilver);
    rt::place(st_1, 80, 60, 1400, 500);
    design_buttons({{cb_1, "参数输入…", 80, 620, 400, 96, 10},
                    {cb_2, "运行状态…", 560, 620, 400, 96, 20},
                    {cb_3, "关闭", 1040, 620, 400, 96, 30}},
                   arial);
    on("open", [this](const rt::Args&) {
        show_settings();
        return 0L;
    });
    on("cb_1", "clicked", [this](const rt::Args&) {
        open_dialog();
        return 0L;
    });
    on("cb_2", "clicked", [this](const rt::Args&) {
        open_status();
        return 0L;
    });
    on("cb_3", "clicked", [this](const rt::Args&) { return static_cast<long>(Close()); });
}

void RunOpener::open_dialog() {
    runtime().Open(dialog_class_, this);
    if (is_open()) show_settings();
}

rt::Window* RunOpener::open_status() {
    rt::Window* status = runtime().Open("w_multiprj_singleprj_rstatus", this);
    if (status == nullptr) return nullptr;
    std::string lines;
    for (const std::string& line : settings_lines()) lines += line + "\r\n";
    if (rt::Control* caption = status->control("st_1")) caption->Text(Title());
    if (rt::Control* text = status->control("mle_1")) text->Text(lines);
    return status;
}

void RunOpener::show_settings() {
    std::string text;
    for (const std::string& line : settings_lines()) text += (text.empty() ? "" : "\n") + line;
    st_1.Text(text);
}

}  // namespace sib
