#pragma once

// The small response windows with which a window asks which of two things is meant.

#include <string_view>

#include "platform/runtime/controls.h"
#include "platform/runtime/window.h"
#include "platform/siblings/context.h"
#include "platform/siblings/window_design.h"

namespace app {

// A response window with the radio buttons rb_1 (chosen when it opens) and rb_2 in the group box
// gb_1, "确认" (cb_1) and "退出" (cb_2), both of which close it. It tells the window it works for
// the answer through answer(): the opening answer when it opens (what closing by the close box
// leaves), rb_1's or rb_2's answer on "确认", the cancel answer on "退出". A popup class derives
// from it with its design and its answer().
class ChoicePopup : public rt::Window {
  public:
    struct Place {
        int x, y, width, height;
    };
    struct Design {
        std::string_view class_name;
        sib::WindowFrame frame;
        Place confirm, cancel;  // cb_1, cb_2
        const char* first;      // rb_1
        Place first_place;
        const char* second;  // rb_2
        Place second_place;
        Place group;
        int group_points;  // gb_1's font size; everything else is Arial 10
        int opening, first_answer, second_answer, cancelled;
    };

    ChoicePopup(sib::Context& ctx, const Design& design);

    // --- Controls, in creation order --------------------------------------------------------
    rt::CommandButton cb_2{*this, "cb_2"};
    rt::CommandButton cb_1{*this, "cb_1"};
    rt::RadioButton rb_2{*this, "rb_2"};
    rt::RadioButton rb_1{*this, "rb_1"};
    rt::GroupBox gb_1{*this, "gb_1"};

    long open();
    long cb_1_clicked();
    long cb_2_clicked();

  protected:
    // Writes the answer into the window the popup works for; nothing when that is not open.
    virtual void answer(int value) = 0;

  private:
    int opening_, first_answer_, second_answer_, cancelled_;
};

}  // namespace app
