#pragma once

// What the two settings dialogs of the formula runs share.

#include <string>

#include "platform/runtime/controls.h"
#include "platform/runtime/error.h"
#include "platform/runtime/window.h"
#include "platform/siblings/context.h"
#include "platform/siblings/window_design.h"

namespace app {

// A modal settings dialog that answers through the fields of its opener, an outside window
// reached through its class's global reference. Enter on a focused command button acts as a
// click on that button (the button's user event ue_key posts its clicked event); closing the
// dialog by its close box answers as its cancel button does.
// Thread contract: UI thread only.
class RunDialog : public rt::Window {
  protected:
    // `frame` is the dialog's title, place and size.
    RunDialog(sib::Context& ctx, std::string class_name, const sib::WindowFrame& frame);

    // The open opener of class T; a RuntimeError (which ends the event) when none is open.
    template <class T>
    T& opener() const {
        T* o = T::instance();
        if (o == nullptr) {
            throw rt::RuntimeError("对象引用无效：窗口 " + std::string(T::class_name) +
                                   " 没有打开");
        }
        return *o;
    }

    // Enters ue_key(key, keyflags) of the button: when the Enter key is down, the button posts
    // its own clicked event.
    void enter_clicks(rt::CommandButton& button);
    bool enter_down() const;
    // The control with the lowest tab order takes the focus.
    void focus_first();
    // Closes the dialog once it has answered.
    void close_answered();

    // What the cancel button writes to the opener; the close box writes it too when the dialog
    // closes without an answer (and the opener is still open).
    virtual void cancel() = 0;
    virtual bool opener_open() const = 0;

    sib::Context& ctx_;

  private:
    bool answered_ = false;
};

}  // namespace app
