#include "common/sheet.h"

#include <cmath>

#include "platform/siblings/functions.h"

namespace app {

Sheet::Sheet(sib::Context& ctx, std::string class_name, Protocol protocol)
    : rt::Window(ctx.runtime, std::move(class_name)), ctx_(ctx), protocol_(protocol) {
    on("dw_active", &Sheet::dw_active);
    on("dw_setmenu", &Sheet::dw_setmenu);
    if (protocol_.posts_close_asheet) on("close", &Sheet::close);
}

long Sheet::dw_active() {
    PostEvent("dw_setmenu");
    return 0;
}

long Sheet::dw_setmenu() {
    sib::setenableofmenu(ctx_, ctx_.frame != nullptr ? ctx_.frame->MenuID() : nullptr,
                         protocol_.menu_kind);
    return 0;
}

long Sheet::close() {
    if (ctx_.frame != nullptr) ctx_.frame->post_close_asheet();
    return 0;
}

void Sheet::remember_size() {
    ls_width = WorkSpaceWidth();
    ls_height = WorkSpaceHeight();
}

std::optional<Sheet::SizeChange> Sheet::accept_resize(long sizetype, long newwidth,
                                                      long newheight) {
    if (sizetype == static_cast<long>(rt::SizeType::Minimized)) return std::nullopt;
    if (newwidth < protocol_.min_width || newheight < protocol_.min_height) return std::nullopt;
    SizeChange change{newwidth - ls_width, newheight - ls_height};
    ls_width = newwidth;
    ls_height = newheight;
    return change;
}

int Sheet::plus_half(int value, long change) {
    return static_cast<int>(std::trunc(value + static_cast<double>(change) * 0.5));
}

}  // namespace app
