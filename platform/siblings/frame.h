#pragma once

// The application's MDI frame `w_genapp_frame` as a window of the model, and the small dialog
// in which the user chooses the working context (plant, month, scheme, formula maker).
// Headless: the desktop shows them like any other window.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/controls.h"
#include "platform/runtime/window.h"
#include "platform/siblings/context.h"
#include "platform/siblings/menus.h"

namespace sib {

// The arrangements of the sheets that scripts ask for when they open a sheet and when they
// arrange the sheets: layered, every sheet filling the frame's work area.
inline constexpr int kOpenLayered = 2;
inline constexpr int kArrangeLayered = 1;

// A sheet that can tell whether it holds changes not yet stored. Before the frame closes it asks
// each of its sheets that is one, and asks the person once when any holds changes.
class UnsavedChanges {
  public:
    virtual bool has_unsaved_changes() const = 0;

  protected:
    ~UnsavedChanges() = default;
};

// The frame: title from `mivotitle`, the sheets, the menu `MenuID` and its commands, the
// sheet protocol's frame side (setenableofmenu, the posted CloseAsheet) and `wf_setmainclose`.
// Its closequery asks "确实要退出吗 ？" when any sheet holds changes not yet stored (the
// sheets that say so through UnsavedChanges, named by their titles); "否" keeps the frame and
// every sheet open. While it is open it is the context's frame (ctx.frame).
// Thread contract: UI thread only.
class w_genapp_frame : public rt::Window, public Frame {
  public:
    static constexpr std::string_view class_name = "w_genapp_frame";
    static w_genapp_frame* instance() { return rt::Runtime::current().instance<w_genapp_frame>(); }

    explicit w_genapp_frame(Context& ctx);
    ~w_genapp_frame() override;

    // --- sib::Frame ------------------------------------------------------------------------
    rt::Object* MenuID() override { return &menu_; }
    void set_menu_for_sheet(rt::Object* menu, int kind) override;
    void post_close_asheet() override;

    m_genapp_frame& menu() { return menu_; }
    Context& context() const { return ctx_; }

    // Carries out the command of the menu item `name`; answers 1, 0 when the item is disabled
    // or sends to no sheet, -1 when there is no such item.
    int menu_select(std::string_view name);
    int run(const MenuItem& item);

    // The sheet the frame's commands go to: the active window when it is one of its sheets,
    // otherwise nullptr.
    rt::Window* active_sheet() const;

    // Told before a sheet is opened from another sheet (the production sheet report): true
    // keeps the menu of the sheet that closes next from being reset while the new sheet opens.
    int wf_setmainclose(bool flag);
    bool mainclose = false;

    // Opens a sheet of the frame in the opening arrangement scripts ask for: kOpenLayered gives
    // it the frame's whole work area, any other value leaves it at its own place. Answers the
    // sheet.
    rt::Window* open_sheet(std::string_view class_name, int arrangement);
    // Arranges the open sheets: kArrangeLayered gives every sheet that is neither minimised nor
    // maximised the frame's whole work area. Answers 1, or -1 for an arrangement the frame does
    // not know.
    int ArrangeSheets(int arrangement);

    // The working context as one line for the frame's status line.
    std::string context_text() const;

    // The titles of the open sheets that hold changes not yet stored, in opening order.
    std::vector<std::string> unsaved_sheets() const;

    // How the desktop arranges the sheets on Cascade and Tile; set by the desktop.
    std::function<void(MenuAction)> arrange;
    // Called after the working-context dialog has closed; set by the desktop.
    std::function<void()> context_changed;

  private:
    long open();
    long closequery();
    long close_asheet();

    Context& ctx_;
    m_genapp_frame menu_;
};

// The working-context dialog (response window): plant, month, scheme and formula maker,
// written into the context's globals on "确定".
// Thread contract: UI thread only.
class w_working_context : public rt::Window {
  public:
    static constexpr std::string_view class_name = "w_working_context";

    explicit w_working_context(Context& ctx);

    rt::StaticText st_1;
    rt::DropDownListBox ddlb_1;  // plant
    rt::StaticText st_2;
    rt::DropDownListBox ddlb_2;  // month 1..12
    rt::StaticText st_3;
    rt::DropDownListBox ddlb_3;  // scheme of the plant
    rt::StaticText st_4;
    rt::SingleLineEdit sle_1;  // formula maker
    rt::CommandButton cb_1;    // 确定
    rt::CommandButton cb_2;    // 取消

  private:
    void fill_schemes(const std::string& plant, const std::string& keep);
    Context& ctx_;
};

// The plants of the database (every plant_name but the pseudo plant 'system'), sorted.
std::vector<std::string> plants_of(Context& ctx);
// The formula schemes of a plant (prj_table), sorted.
std::vector<std::string> schemes_of(Context& ctx, std::string_view plant);

// Fills an empty working context: the application title, the first plant, the current month of
// the context's clock, the plant's first scheme and that scheme's formula maker.
void choose_default_context(Context& ctx);

// Registers w_genapp_frame and w_working_context with the context's runtime.
void register_frame_classes(Context& ctx);

}  // namespace sib
