#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/office/excel.h"
#include "platform/office/word.h"
#include "platform/siblings/context.h"
#include "platform/siblings/w_fill_doc_info.h"

// The frame every document export runs in, coded once: the busy pointer, the automation object
// connected to a new instance of the server (with its "not installed" message), the server
// hidden or shown while the content is written, the progress window w_fill_doc_info, the save
// under the chosen name and the release of the automation object. An export is one plain
// function that follows its own steps between the frame's:
//
//     void w_inven_brow::savedocfile1(dw::DataWindow& dwinstance, const std::string& filename) {
//         exporting::ExportRun run(ctx_, exporting::word_from_tables, filename);
//         if (!run.connect()) return;
//         exporting::TitledDocument d =
//             exporting::titled_document(run.word().Application(), title);
//         ...
//         run.open_progress();
//         const long m_rowcount = dwinstance.RowCount();
//         run.progress("正在填写原料数据", m_rowcount);
//         for (long i = 1; i <= m_rowcount; ++i) {
//             run.progress_row(i);
//             ...
//         }
//         run.finish(d.document);
//     }

namespace app::exporting {

inline constexpr std::string_view word_not_installed =
    "您的计算机上没有安装word，不能生成doc文件！";
inline constexpr std::string_view excel_not_installed =
    "您的计算机上没有安装Excel，不能生成xls文件！";

// What sets one kind of export apart from the others.
struct ExportKind {
    office::Server server;
    // The text of the message box titled "警告" when the server cannot be started.
    std::string_view not_installed;
    // Application.Visible right after the connection: false keeps the server hidden until the
    // end, true lets the user watch the document being filled.
    bool visible_while_filling;
    // Whether st_title and st_sum are set only when the report has rows.
    bool progress_only_with_rows;
    // Whether DisconnectObject() is sent before the automation object is released.
    bool disconnect;
};

// The three kinds every report sheet has. An export whose own steps differ in a point (a
// template Word export that keeps Word hidden, another message text) starts from one of these
// and changes that field.
// `savedocfile1`: Word from a blank document, its tables pasted and converted.
inline constexpr ExportKind word_from_tables{office::Server::Word, word_not_installed, false, true,
                                             true};
// `savexlsfile`: an Excel workbook made from the report's template workbook.
inline constexpr ExportKind excel_from_template{office::Server::Excel, excel_not_installed, false,
                                                true, false};
// `savedocfile`: a Word document made from the report's .dot template.
inline constexpr ExportKind word_from_template{office::Server::Word, word_not_installed, true,
                                               false, false};

// One run of an export. Made, it shows the hourglass. However the export ends without
// finish(), its return after a failed connection, an end_unsaved() or a thrown
// rt::RuntimeError included, the run closes the progress window, releases the automation object
// and sets the arrow pointer; a run that neither finished nor ended unsaved also quits the
// server with its half-built document, so no file is written and an existing file of that name
// stays as it was.
class ExportRun {
  public:
    // `filename`: the file the export saves, as the user chose it.
    ExportRun(sib::Context& ctx, const ExportKind& kind, std::string filename);
    ~ExportRun();
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;

    // Connects the automation object to a new instance of the kind's server and sets
    // Application.Visible as the kind does. When the server cannot be started: the message box
    // "警告" with the kind's text, and false; the export then returns (0 where it has a result).
    bool connect();

    // The automation object (`wappobject`) of a Word or an Excel kind (asserted to match).
    office::word::Object& word();
    office::excel::Object& excel();

    // The progress window: opened without a parameter or parent (it does not wait), its texts,
    // closed. st_title = `title` and st_sum = the row count, except when the kind sets them only
    // for a report with rows and `rows` is below 1; st_fin = the number of the row about to be
    // written.
    void open_progress();
    void progress(std::string_view title, long rows);
    void progress_row(long row);
    void close_progress();
    // The open progress window; null when it is not open.
    sib::w_fill_doc_info* progress_window() const { return progress_; }

    // The end of a complete export: the progress window closed when still open,
    // Application.Visible = true, `document.SaveAs(filename)` (the document or workbook the
    // kind saves, which the export names), DisconnectObject() for the kind that sends it, the
    // automation object released and the arrow pointer. The server stays running and visible
    // with the saved document open; answers true.
    // A save that the file system refuses (no such folder, no permission, a full disk:
    // rt::save_failure_cause) is the user's situation, not a fault: the server is quit with its
    // document, the arrow set, "警告" / "文件存储错误 ！" shown with the reason on a second line,
    // and false answered; no file is written and an existing one stays as it was. Any other
    // failure of the save is a fault and is thrown on.
    bool finish(office::word::Document& document);
    bool finish(office::excel::Workbook& workbook);

    // The end of an export that stops on purpose without saving (a report its steps will not
    // write): the progress window closed, the automation object released, the arrow pointer.
    // The server stays as the export left it.
    void end_unsaved();

  private:
    void show();
    void after_save();
    // After a failed SaveAs of `bytes` bytes: false and the end of an unsaved run told to the
    // user when the file system refused the file; otherwise the save's error is thrown on.
    bool not_saved(std::uintmax_t bytes);
    // Quits the connected server with its documents, unsaved.
    void quit_server();
    // Closes the progress window; the first time also releases the automation object and sets
    // the arrow pointer.
    void end();
    office::Server server() const { return kind_.server; }

    sib::Context& ctx_;
    ExportKind kind_;
    std::string filename_;
    std::optional<office::word::Object> word_;
    std::optional<office::excel::Object> excel_;
    sib::w_fill_doc_info* progress_ = nullptr;
    bool ended_ = false;     // finished, ended unsaved, or not connected
    bool released_ = false;  // the automation object released and the arrow set
};

}  // namespace app::exporting
