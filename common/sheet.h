#pragma once

// The base of every MDI sheet of the application: the protocol each sheet has with the frame
// and the bookkeeping of its layout on resize.

#include <optional>
#include <string>

#include "platform/runtime/window.h"
#include "platform/siblings/context.h"

namespace app {

// What a sheet shares with every other sheet of the frame: activation posts "dw_setmenu", which
// fits the frame's menu to the sheet's kind (1 data entry, 2 report, 3 work sheet); closing
// posts the frame's "CloseAsheet" when the sheet's design says so; and the remembered work-space
// size from which the layout on resize measures its changes. A sheet class derives from it,
// gives its protocol in the constructor and writes only what it adds; its own scripts are
// entered with on() as usual, and the protocol's events are entered here.
class Sheet : public rt::Window {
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
