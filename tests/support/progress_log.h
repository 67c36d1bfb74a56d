#pragma once

// What an export's progress window showed, recorded for the export tests.

#include <string>
#include <vector>

#include "platform/office/word.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/window.h"
#include "platform/siblings/context.h"

namespace test_support {

// The texts the progress window's statics were set to, in order ("st_fin=2"), between "open"
// and "close".
class ProgressLog : public rt::WindowObserver {
  public:
    void control_changed(rt::Control& c, rt::Property p) override {
        if (p == rt::Property::Text && c.parent().class_name() == "w_fill_doc_info")
            texts.push_back(c.name() + "=" + c.Text());
    }
    void window_created(rt::Window& w) override {
        if (w.class_name() == "w_fill_doc_info") texts.push_back("open");
    }
    void window_closed(rt::Window& w) override {
        if (w.class_name() == "w_fill_doc_info") texts.push_back("close");
    }
    // The texts set, without the window's opening and closing.
    std::vector<std::string> settings() const {
        std::vector<std::string> set;
        for (const std::string& t : texts)
            if (t != "open" && t != "close") set.push_back(t);
        return set;
    }
    std::vector<std::string> texts;
};

// The progress window's texts, and whether the Word last started was visible at each of them
// (an export's Word shown or hidden while it fills).
class WatchedProgress : public ProgressLog {
  public:
    explicit WatchedProgress(sib::Context& ctx) : ctx_(ctx) {}
    void control_changed(rt::Control& c, rt::Property p) override {
        ProgressLog::control_changed(c, p);
        const auto& word = ctx_.office.word_started;
        if (!word.empty()) word_visible.push_back(word.back()->Visible);
    }
    std::vector<bool> word_visible;

  private:
    sib::Context& ctx_;
};

// The progress window's texts that asked for a repaint, in order ("st_title", "st_sum",
// "st_fin", ...; the same text set again is painted again), out of the headless services'
// record of repaints.
inline std::vector<std::string> progress_repaints(const std::vector<std::string>& repaints) {
    std::vector<std::string> set;
    const std::string window = "w_fill_doc_info.";
    for (const std::string& r : repaints)
        if (r.rfind(window, 0) == 0) set.push_back(r.substr(window.size()));
    return set;
}

}  // namespace test_support
