#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/controls.h"
#include "platform/runtime/events.h"
#include "platform/runtime/message.h"
#include "platform/runtime/services.h"
#include "platform/runtime/window.h"

namespace rt {

// The renderer's view of the model: told when windows appear, change and go, in the order the
// lifecycle of events.h gives. All calls come on the UI thread, synchronously with the change.
// A change the renderer makes itself (the user moved a window, typed into a field) is reported
// back like any other; only real changes are reported, so setting the value the model already
// holds reports nothing.
// Thread contract: UI thread only.
class WindowObserver {
  public:
    virtual ~WindowObserver() = default;
    // The window and its controls exist (controls() in creation order); before "create".
    virtual void window_created(Window&) {}
    // After "open" and the first "resize".
    virtual void window_shown(Window&) {}
    virtual void window_activated(Window&) {}
    virtual void window_changed(Window&, Property) {}
    virtual void control_changed(Control&, Property) {}
    virtual void focus_changed(Window&, Control* /*focused*/) {}
    // After "destroy"; the object stays valid until the running scripts have returned.
    virtual void window_closed(Window&) {}
};

// Makes a new instance of one window class.
using WindowFactory = std::function<std::unique_ptr<Window>(Runtime&)>;

// The window runtime: the Services, the class registry, the open windows with the per-class
// global reference, the Message object and the posted-event queue. Each application (each
// test) creates one; it is the current Runtime of its thread while it lives (current()), so
// that a window class can offer its global reference as a static:
//
//     static constexpr std::string_view class_name = "w_me_manage";
//     static w_me_manage* instance() { return rt::Runtime::current().instance<w_me_manage>(); }
//
// Destroying the Runtime frees its windows without running any of their events.
// Thread contract: UI thread only; current() is per thread.
class Runtime {
  public:
    explicit Runtime(std::unique_ptr<Services> services);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The Runtime created last on this thread and still alive (asserted to exist).
    static Runtime& current();
    static Runtime* current_or_null();

    Services& services() const { return *services_; }
    Message& message() { return message_; }

    // One renderer at a time; nullptr for none. The observer must outlive its registration.
    void set_observer(WindowObserver* observer) { observer_ = observer; }
    WindowObserver* observer() const { return observer_; }

    // --- Class registry and global references ---------------------------------------------
    // Class names are matched without regard to case. A second registration replaces the first.
    void register_class(std::string_view class_name, WindowFactory factory);
    bool has_class(std::string_view class_name) const;
    // The open window the class's global variable refers to: its instance opened last and still
    // open; nullptr when none is open.
    Window* global_reference(std::string_view class_name) const;
    template <class T>
    T* instance() const {
        return dynamic_cast<T*>(global_reference(T::class_name));
    }

    // --- Opening and closing --------------------------------------------------------------
    // Open by class name: when the class's global reference is open, that window is activated
    // and answered and no new one is made. An unknown class is a RuntimeError. Each answers the
    // window now open, or nullptr for a response window, which has closed again when the call
    // returns (its answer is in message()). `parent` is the opener of a popup or response
    // window.
    Window* Open(std::string_view class_name, Window* parent = nullptr);
    Window* Open(std::unique_ptr<Window> window, Window* parent = nullptr);
    Window* OpenWithParm(std::string_view class_name, std::string parm, Window* parent = nullptr);
    Window* OpenWithParm(std::string_view class_name, double parm, Window* parent = nullptr);
    Window* OpenWithParm(std::string_view class_name, Object& parm, Window* parent = nullptr);
    Window* OpenWithParm(std::unique_ptr<Window> window, std::string parm,
                         Window* parent = nullptr);
    Window* OpenWithParm(std::unique_ptr<Window> window, double parm, Window* parent = nullptr);
    // Opens the window as a sheet of `frame` (an open window of type MDIFrame).
    Window* open_sheet(std::string_view class_name, Window& frame);
    Window* open_sheet(std::unique_ptr<Window> window, Window& frame);
    Window* open_sheet_with_parm(std::string_view class_name, std::string parm, Window& frame);
    Window* open_sheet_with_parm(std::string_view class_name, double parm, Window& frame);
    Window* open_sheet_with_parm(std::unique_ptr<Window> window, std::string parm, Window& frame);

    // Answers 1, or -1 when "closequery" (of the window or one it owns) refused. Closing a
    // window that is not open is a RuntimeError.
    int Close(Window& window);
    // Sets the message object's parameter of the value's type, then closes.
    int close_with_return(Window& window, std::string value);
    int close_with_return(Window& window, double value);
    int close_with_return(Window& window, Object& value);

    // Makes an open window the active one ("deactivate" on the previous, "activate", and
    // "dw_active"(true) for a sheet). Activating the active window again runs the events again.
    void activate(Window& window);
    Window* active_window() const { return active_; }

    // Open windows in opening order.
    std::vector<Window*> open_windows() const;
    // The open sheets of a frame in opening order.
    std::vector<Window*> sheets_of(const Window& frame) const;

    // --- Events ---------------------------------------------------------------------------
    // Runs the script of (control, event) of the window inside the error boundary. Used by
    // Window and Control; a renderer uses Control::raise and Window::trigger_event.
    long dispatch(Window& window, std::string_view control, std::string_view event,
                  const Args& args);
    // Queues (window, control, event); answers 1, or -1 when the window is not open.
    int post(Window& window, std::string_view control, std::string_view event, Args args,
             std::optional<std::pair<std::uint32_t, std::int64_t>> word_long = std::nullopt);
    // Runs the posted events now when no event is running in the current loop (the message
    // loop turning once); a renderer calls it after posting from outside any event. Posts made
    // outside every event wait for this or for the end of the next event.
    void process_posted();
    // Holds back posted events and the freeing of closed windows until it ends, as if one event
    // were running: for code outside any script that raises several events in a row and must
    // not see its window freed in between (Control::SetFocus, a renderer's key handling).
    class EventScope {
      public:
        explicit EventScope(Runtime& runtime) : runtime_(runtime) { ++runtime_.depth_; }
        ~EventScope() { runtime_.leave_scope(); }
        EventScope(const EventScope&) = delete;
        EventScope& operator=(const EventScope&) = delete;

      private:
        Runtime& runtime_;
    };

    // Events posted and not run yet.
    std::size_t pending_events() const { return queue_.size(); }

  private:
    struct Posted {
        std::uint64_t window_serial;
        std::string control;
        std::string event;
        Args args;
        std::optional<std::pair<std::uint32_t, std::int64_t>> word_long;
    };

    Window* open_window(std::unique_ptr<Window> window, Window* parent, Window* frame);
    void run_opening(Window& window, Window* frame);
    std::unique_ptr<Window> make(std::string_view class_name);
    int close_window(Window& window, bool force);
    Window* next_active(const Window& closing) const;
    void leave_scope();
    void drain();
    void report(const Window& window, std::string_view control, std::string_view event,
                std::string_view what);
    Window* find_by_serial(std::uint64_t serial) const;
    void set_parm(std::string parm);
    void set_parm(double parm);
    void set_parm(Object& parm);

    std::unique_ptr<Services> services_;
    Message message_;
    WindowObserver* observer_ = nullptr;
    std::vector<std::pair<std::string, WindowFactory>> classes_;  // lower-case names
    std::vector<std::unique_ptr<Window>> open_;                   // opening order
    std::vector<std::unique_ptr<Window>> closed_;                 // freed at depth 0
    Window* active_ = nullptr;
    std::deque<Posted> queue_;
    std::uint64_t next_serial_ = 1;
    int depth_ = 0;
    int loop_base_ = 0;
    int draining_at_ = -1;
    Runtime* previous_current_ = nullptr;
};

}  // namespace rt
