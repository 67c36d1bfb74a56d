#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Control;
class Window;

enum class Icon { Information, StopSign, Exclamation, Question, None };

// Button sets of MessageBox; answers count the buttons from 1 in the order of the name
// (YesNoCancel: 1 Yes, 2 No, 3 Cancel).
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

enum class Pointer { Arrow, Cross, Beam, HourGlass, SizeNS, SizeNESW, SizeWE, SizeNWSE, UpArrow };

// Keys that scripts test with KeyDown.
enum class KeyCode { Enter, Escape, Tab, Space, Shift, Control, Up, Down, Left, Right };

// Number of buttons of a set (1 to 3).
int button_count(Buttons buttons);

// The file a save dialog answers when the user typed `name` with the entry `type` (from 1) of
// `filter` (the runtime's form, below) chosen in the dialog's type list: `name` itself when
// its file name has an extension (a dot with something after it), else `name` with the
// extension of that entry's pattern appended ("报表" with "*.CSV" chosen: "报表.CSV"), or with
// `default_extension` when the entry names no single extension ("*.*", or no such entry).
std::string with_chosen_extension(std::string_view name, std::string_view filter, int type,
                                  std::string_view default_extension);

// What the windows take from the desktop: dialogs, sound, pointer, clipboard, painting, and the
// modal loop of response windows. The Qt front end and rt::HeadlessServices implement it.
// Thread contract: UI thread only.
class Services {
  public:
    virtual ~Services() = default;

    // Shows a message box and answers the number of the button pressed (1 = first: OK or Yes).
    // The two-argument form of the runtime is (title, text): information icon, OK button.
    virtual int MessageBox(std::string_view title, std::string_view text,
                           Icon icon = Icon::Information, Buttons buttons = Buttons::OK,
                           int default_button = 1) = 0;

    // The save and open dialogs: filter in the runtime's form, pairs of description and
    // pattern separated by commas ("文本文件(由tab符分隔列) (*.TXT),*.TXT,Excel文件
    // (*.XLS),*.XLS"). On 1 (chosen) path holds the full path and file_name the name alone; on 0
    // (cancelled) and -1 (error) both are left as they were. Both come in as the dialog's starting
    // values. A name typed without an extension is answered with the extension of the type
    // chosen in the dialog's list (with_chosen_extension).
    virtual int GetFileSaveName(std::string_view title, std::string& path, std::string& file_name,
                                std::string_view default_extension = {},
                                std::string_view filter = {}) = 0;
    virtual int get_file_open_name(std::string_view title, std::string& path, std::string& file_name,
                                std::string_view default_extension = {},
                                std::string_view filter = {}) = 0;

    // Sounds the system beep `count` times.
    virtual void Beep(int count) = 0;

    // Sets the mouse pointer and answers the one it replaces.
    virtual Pointer set_pointer(Pointer pointer) = 0;

    // The text on the system clipboard ("" when it holds no text).
    virtual std::string Clipboard() = 0;
    // Puts a text on the system clipboard and answers the text it held before.
    virtual std::string Clipboard(std::string_view text) = 0;

    // Whether the key is held down at this moment.
    virtual bool KeyDown(KeyCode key) = 0;

    // Pops up a menu of `items` (their texts; "-" stands for a separator) with its top left
    // corner at (x, y) of the window's work space, in layout units, and waits for the user:
    // answers the number of the item chosen, counting every entry from 1, or 0 when the menu
    // was dismissed without a choice.
    virtual int popup_menu(const Window& window, int x, int y,
                           const std::vector<std::string>& items) = 0;

    // Paints the control now, during a long event (a progress text just set).
    virtual void repaint(const Control& control) = 0;

    // The modal loop of a response window: returns when `window` has closed, or when the loop
    // has nothing more to do (the runtime then closes the window itself). Events the loop
    // delivers go through rt::Control::raise / rt::Window::trigger_event as usual.
    virtual void run_modal(Window& window) = 0;
};

}  // namespace rt
