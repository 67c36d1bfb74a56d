#include "common/export/export_run.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

#include "platform/office/docx.h"
#include "platform/runtime/error.h"
#include "platform/runtime/save_failure.h"
#include "platform/siblings/functions.h"

namespace app::exporting {

ExportRun::ExportRun(sib::Context& ctx, const ExportKind& kind, std::string filename)
    : ctx_(ctx), kind_(kind), filename_(std::move(filename)) {
    ctx_.services().set_pointer(rt::Pointer::HourGlass);
}

ExportRun::~ExportRun() {
    if (!ended_) {
        // The export did not reach its end: nothing of it is kept. The document was never
        // saved (or its save failed and left the old file as it was), and the server goes
        // with it.
        quit_server();
    }
    end();
}

bool ExportRun::connect() {
    assert(!word_ && !excel_ && "an export connects once");
    int rc;
    if (server() == office::Server::Word) {
        word_.emplace();
        rc = word_->ConnectToNewObject("Word.Application");
    } else {
        excel_.emplace();
        rc = excel_->ConnectToNewObject("Excel.Application");
    }
    if (rc != office::connect_ok) {
        ctx_.services().MessageBox("警告", kind_.not_installed);
        end();
        return false;
    }
    if (word_) word_->Application().Visible = kind_.visible_while_filling;
    if (excel_) excel_->Application().Visible = kind_.visible_while_filling;
    return true;
}

office::word::Object& ExportRun::word() {
    assert(word_ && "not a connected Word export");
    return *word_;
}

office::excel::Object& ExportRun::excel() {
    assert(excel_ && "not a connected Excel export");
    return *excel_;
}

void ExportRun::open_progress() {
    assert(progress_ == nullptr && "the progress window is open");
    rt::Window* w = ctx_.runtime.Open(std::make_unique<sib::w_fill_doc_info>(ctx_.runtime));
    progress_ = dynamic_cast<sib::w_fill_doc_info*>(w);
}

void ExportRun::progress(std::string_view title, long rows) {
    assert(progress_ != nullptr && "the progress window is not open");
    if (kind_.progress_only_with_rows && rows < 1) return;
    progress_->st_title.Text(std::string(title));
    progress_->st_sum.Text(std::to_string(rows));
}

void ExportRun::progress_row(long row) {
    assert(progress_ != nullptr && "the progress window is not open");
    progress_->st_fin.Text(std::to_string(row));
}

void ExportRun::close_progress() {
    if (progress_ == nullptr) return;
    sib::w_fill_doc_info* w = progress_;
    progress_ = nullptr;
    const std::vector<rt::Window*> open = ctx_.runtime.open_windows();
    if (std::find(open.begin(), open.end(), w) != open.end()) ctx_.runtime.Close(*w);
}

bool ExportRun::finish(office::word::Document& document) {
    show();
    try {
        document.SaveAs(filename_);
    } catch (const rt::RuntimeError&) {
        return not_saved(office::word::save_docx(document.model()).to_bytes().size());
    }
    after_save();
    return true;
}

bool ExportRun::finish(office::excel::Workbook& workbook) {
    show();
    try {
        workbook.SaveAs(filename_);
    } catch (const rt::RuntimeError&) {
        return not_saved(office::excel::save_workbook(workbook).to_bytes().size());
    }
    after_save();
    return true;
}

bool ExportRun::not_saved(std::uintmax_t bytes) {
    if (rt::save_failure_cause(filename_, bytes).empty()) throw;
    // As a run that did not reach its end: the server goes with its document.
    quit_server();
    end();
    ctx_.services().MessageBox("警告", sib::not_saved_text(rt::not_saved_reason(filename_, bytes)));
    return false;
}

void ExportRun::show() {
    assert(!ended_ && "the export has ended");
    close_progress();
    if (word_) word_->Application().Visible = true;
    if (excel_) excel_->Application().Visible = true;
}

void ExportRun::after_save() {
    if (kind_.disconnect) {
        if (word_) word_->DisconnectObject();
        if (excel_) excel_->DisconnectObject();
    }
    end();
}

void ExportRun::quit_server() {
    if (word_ && word_->connected()) word_->Application().quit();
    if (excel_ && excel_->connected()) excel_->Application().quit();
}

void ExportRun::end_unsaved() {
    end();
}

void ExportRun::end() {
    ended_ = true;
    close_progress();
    if (released_) return;
    released_ = true;
    word_.reset();
    excel_.reset();
    ctx_.services().set_pointer(rt::Pointer::Arrow);
}

}  // namespace app::exporting
