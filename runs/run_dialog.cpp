// What the two settings dialogs of the formula runs share (run_dialog.h).

#include "runs/run_dialog.h"

#include "platform/runtime/runtime.h"

namespace app {

// Routes every close through one handler, which calls cancel() unless close_answered() has set the
// flag or the opener is gone. Enter on a registered button is posted as its click.
RunDialog::RunDialog(sib::Context& ctx, std::string class_name, const sib::WindowFrame& frame)
    : rt::Window(ctx.runtime, std::move(class_name)), ctx_(ctx) {
    sib::design_response(*this, frame);
    Icon("Mivo2.ico");
    on("close", [this](const rt::Args&) {
        if (!answered_ && opener_open()) cancel();
        return 0L;
    });
}

void RunDialog::enter_clicks(rt::CommandButton& button) {
    rt::CommandButton* b = &button;
    on(button.name(), "ue_key", [this, b](const rt::Args&) {
        if (enter_down()) b->PostEvent("clicked");
        return 0L;
    });
}

bool RunDialog::enter_down() const {
    return ctx_.services().KeyDown(rt::KeyCode::Enter);
}

void RunDialog::focus_first() {
    rt::Control* first = nullptr;
    for (rt::Control* c : controls()) {
        // Controls with tab order 0 or below are skipped; on a tie the earlier one stays.
        if (c->tab_order > 0 && (first == nullptr || c->tab_order < first->tab_order)) first = c;
    }
    if (first != nullptr) first->SetFocus();
}

void RunDialog::close_answered() {
    // Set before Close, because the close handler reads it and would otherwise cancel over the
    // answer.
    answered_ = true;
    Close();
}

}  // namespace app
