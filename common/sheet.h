#pragma once

// The base of every MDI sheet of the application: the protocol each sheet has with the frame
// and the bookkeeping of its layout on resize.

#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/window.h"
#include "platform/siblings/context.h"
#include "platform/siblings/frame.h"

namespace dw {
class DataWindow;
}

namespace app {

// What a sheet shares with every other sheet of the frame: activation posts "dw_setmenu", which
// fits the frame's menu to the sheet's kind (1 data entry, 2 report, 3 work sheet); closing
// posts the frame's "CloseAsheet" when the sheet's design says so; and the remembered work-space
// size from which the layout on resize measures its changes; and, for the frame before it
// closes, whether the sheet holds changes not yet stored. A sheet class derives from it,
// gives its protocol in the constructor and writes only what it adds; its own scripts are
// entered with on() as usual, and the protocol's events are entered here.
class Sheet : public rt::Window, public sib::UnsavedChanges {
  public:
    struct Protocol {
        int menu_kind = 1;               // for setenableofmenu
        bool posts_close_asheet = true;  // close posts the frame's CloseAsheet
        // A resize to a work space narrower than min_width or lower than min_height (either
        // suffices) is ignored and the remembered size kept; 0 accepts every size.
        long min_width = 0;
        long min_height = 0;
    };

    Sheet(sib::Context& ctx, std::string class_name, Protocol protocol);

    // The remembered work-space size: 0 until the sheet's open event stores it with
    // remember_size(), then the size of the last accepted resize.
    long ls_width = 0;
    long ls_height = 0;

    // --- The sheet protocol -------------------------------------------------------------------
    long dw_active();
    long dw_setmenu();
    long close();

    const Protocol& protocol() const { return protocol_; }

    // --- Changes not yet stored -----------------------------------------------------------------
    // Whether a grid whose changes the sheet stores holds any (grid_has_changes). By default
    // those grids are every grid of the sheet with an update table; a sheet whose updatable
    // grids include some it never stores (a hidden calculator) or whose rows include some it
    // never stores overrides this.
    bool has_unsaved_changes() const override;
    // What of a grid does not count as a change the person made: a row the sheet stores in
    // another way (the production sheet's price row; an edit pending in it counts), and columns
    // the sheet works out from the others (costs and levels, recomputed at every opening).
    struct Unchecked {
        long row = 0;  // of the primary buffer; 0: none
        std::function<bool(int column)> derived;
    };
    // Whether `grid` holds changes its Update would write, or a cell edit not yet accepted: a
    // new row with values, a retrieved row with a changed updatable column that is not derived
    // (or marked modified as a whole), a deleted retrieved row, or a pending edit of the
    // current cell whose text differs from the cell's value.
    static bool grid_has_changes(const dw::DataWindow& grid, const Unchecked& unchecked);
    static bool grid_has_changes(const dw::DataWindow& grid) {
        return grid_has_changes(grid, Unchecked{});
    }

  protected:
    // The change of the work space since the remembered size, in layout units.
    struct SizeChange {
        long width;
        long height;
    };

    // Stores WorkSpaceWidth() and WorkSpaceHeight() as the remembered size (the last statements
    // of an open event).
    void remember_size();
    // For a resize event: nothing when the resize is to be ignored (minimised, or below the
    // protocol's least size), else the change since the remembered size, which then becomes
    // (newwidth, newheight).
    std::optional<SizeChange> accept_resize(long sizetype, long newwidth, long newheight);
    // The layout arithmetic of resize events, in layout units: a value plus a change, and a value
    // plus half a change, worked out in double precision and cut toward zero.
    static int plus(int value, long change) { return static_cast<int>(value + change); }
    static int plus_half(int value, long change);

    sib::Context& ctx_;

  private:
    Protocol protocol_;
};

}  // namespace app
