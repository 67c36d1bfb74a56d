// The window classes built into the application. A window whose class is not registered
// here shows as a disabled menu item of the frame.

#include "app/desk/application.h"
#include "platform/siblings/w_popup_mc.h"
#include "selection/w_me_popup_readsave.h"
#include "selection/w_mec.h"
#include "sheet/w_me_manage.h"

namespace desk {

void register_window_classes(sib::Context& ctx) {
    app::w_me_manage::register_class(ctx);
    sib::register_column_locators(ctx);
    app::w_mec::register_class(ctx);
    app::w_me_popup_readsave::register_class(ctx);
}

}  // namespace desk
