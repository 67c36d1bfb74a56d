#pragma once

// The menu of the MDI frame `w_genapp_frame` as data: items with their names, texts, enabled
// state and the command each one sends. The desktop builds its menu bar from this tree and
// follows its changes; tests read it directly.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/message.h"

namespace rt {
class Runtime;
}

namespace sib {

// What a menu item does when chosen.
enum class MenuAction {
    None,            // a submenu title or a separator
    open_sheet,       // opens `target` (a window class) as a sheet of the frame
    open_dialog,     // opens `target` (a window class) as a dialog of the frame, e.g. a
                     // report's period dialog, which then opens the report as a sheet
    SheetEvent,      // raises the user event `target` on the active sheet, `word` as WordParm
    WorkingContext,  // opens the working-context dialog of the frame
    Cascade,         // arranges the sheets
    Tile,
    CloseSheet,  // closes the active sheet
    Exit,        // closes the frame
};

// The kinds of sheet the sheet protocol knows (setenableofmenu).
inline constexpr int kNoSheet = 0;
inline constexpr int kDataEntrySheet = 1;
inline constexpr int kReportSheet = 2;
inline constexpr int kWorkSheet = 3;

// One item of the menu tree. For an open_sheet or open_dialog item `enabled` follows the class
// registry; for
// a SheetEvent item it follows the kind of the active sheet (the bits of `sheet_kinds`, bit k
// for kind k).
// Thread contract: a plain value type.
struct MenuItem {
    std::string name;  // m_... as scripts name menu items
    std::string text;  // shown; "-" for a separator
    bool enabled = true;
    MenuAction action = MenuAction::None;
    std::string target;           // class name or event name
    std::uint32_t word = 0;       // WordParm of a SheetEvent (the zoom percentage of dw_zoom)
    bool scheme_parm = false;     // open_sheet with the current scheme `cproject` as string parm
    unsigned sheet_kinds = 0;     // SheetEvent: the sheet kinds for which it is enabled
    std::vector<MenuItem> items;  // a submenu

    bool is_separator() const { return text == "-"; }
};

// The frame's menu object, `w_genapp_frame.MenuID`: the whole tree, the kind of sheet it is
// fitted to, and a listener that the desktop sets to follow changes.
// Thread contract: UI thread only.
class m_genapp_frame : public rt::Object {
  public:
    m_genapp_frame();

    std::vector<MenuItem>& items() { return items_; }
    const std::vector<MenuItem>& items() const { return items_; }

    // The item of that name anywhere in the tree (without regard to case); nullptr if none.
    MenuItem* item(std::string_view name);
    const MenuItem* item(std::string_view name) const;

    // Every open_sheet item is enabled exactly when its window class is registered.
    void fit_to_classes(const rt::Runtime& runtime);
    // Every SheetEvent item is enabled exactly when `kind` is among its sheet kinds; kNoSheet
    // disables them all.
    void fit_to_sheet(int kind);
    int sheet_kind() const { return sheet_kind_; }

    // Called after every change of enabled states.
    std::function<void()> on_changed;

  private:
    void notify();
    std::vector<MenuItem> items_;
    int sheet_kind_ = kNoSheet;
};

}  // namespace sib
