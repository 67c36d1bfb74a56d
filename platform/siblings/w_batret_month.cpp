// The result window of the batch run (w_batret_month.h).

#include "platform/siblings/w_batret_month.h"

#include "platform/siblings/window_design.h"

namespace sib {

void w_batret_month::register_class(Context& ctx) {
    register_window<w_batret_month>(ctx);
}

w_batret_month::w_batret_month(Context& ctx) : rt::Window(ctx.runtime, std::string(class_name)) {
    window_type = rt::WindowType::Popup;
    Title("批运算结果");
    title_bar = control_menu = min_box = max_box = resizable = true;
    Move(494, 400);
    Resize(2560, 1200);
    rt::place(mle_1, 0, 0, WorkSpaceWidth(), WorkSpaceHeight());
    mle_1.display_only = true;
    mle_1.hscroll_bar = mle_1.vscroll_bar = true;
    mle_1.auto_hscroll = mle_1.auto_vscroll = true;
    mle_1.back_color(rt::kColorWhite);
    mle_1.text_color(rt::kColorBlack);
    mle_1.set_font(rt::Font{std::string(kFixedPitchFace), 10, 400});
    on("resize", &w_batret_month::resize);
}

long w_batret_month::resize(long sizetype, long newwidth, long newheight) {
    if (sizetype == static_cast<long>(rt::SizeType::Minimized)) return 0;
    mle_1.Resize(static_cast<int>(newwidth), static_cast<int>(newheight));
    return 0;
}

}  // namespace sib
