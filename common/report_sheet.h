#pragma once

// The base of the report sheets: the report control dw_1 and what every report sheet does
// with it.

#include <string>
#include <string_view>
#include <vector>

#include "common/report_printing.h"
#include "common/sheet.h"
#include "platform/grid/engine/datawindow.h"

namespace app {

// One report sheet as its design gives it: the class, the title, the report object of dw_1
// and dw_1's place and size, and the file types of the save dialog, in the order of its type
// list ("TXT", "CSV", "DBF", "WKS", "DOC", "XLS", "HTM"; a type may stand twice).
// Thread contract: a plain value type.
struct ReportDesign {
    std::string_view class_name;
    std::string_view title;
    std::string_view dataobject;
    int x, y, width, height;
    std::vector<std::string_view> file_types;
};

// A report sheet of the frame: one report in the DataWindow control dw_1, the sheet protocol
// of a report sheet (menu kind 2, "Closeasheet" on close, resizes below 1000 by 700 ignored),
// dw_1 stretched by every accepted resize, printing and preview (app::ReportPrinting), and
// the frame's save command dw_savedata, which asks for a file and saves dw_1 by the last three
// letters of its name: TXT, CSV, DBF, WKS and HTM through the grid's own save-as, DOC through
// the member's savedocfile1 and XLS through its savexlsfile. A composite report saves its
// nested reports (dw::saveas::tables_from). An existing file is replaced only by a complete new
// one; a failed save or a name of another type says "文件存储错误 ！", a failed save with its
// reason on a second line (the exports tell their own failures).
//
// A member derives from it with its design, enters its own open event (which copies the plant
// into aplant, retrieves dw_1 and ends with remember_size()) and writes its three exports.
class ReportSheet : public Sheet, public ReportPrinting {
  public:
    ReportSheet(sib::Context& ctx, const ReportDesign& design);

    // --- Controls, in creation order --------------------------------------------------------
    dw::DataWindow dw_1{*this, "dw_1"};

    // --- Instance variables (ls_width, ls_height of app::Sheet; printallpages, apage of
    // app::ReportPrinting) ---------------------------------------------------------------------
    std::string aplant;  // the plant whose report is shown, copied at open

    // --- Family events ----------------------------------------------------------------------
    long resize(long sizetype, long newwidth, long newheight);
    long dw_savedata();

    // The rest of the open event of a report of the current plant over a period, once `aplant`
    // is set: the plant, the formula maker, the application title and the period
    // ("yyyy-mm-dd") into dw_1's texts text_plant, text_form, st_title, sti_text and eti_text;
    // dw_1 retrieved for (plant, st, ft) through sqlca and shown in print preview; the work
    // space's size remembered.
    void show_period_report(const rt::Date& st, const rt::Date& ft);
    // The texts of a period report: the plant into dw_1's text `plant_object`, the formula
    // maker into `maker_object`, the application title into st_title and the period
    // ("yyyy-mm-dd") into sti_text and eti_text.
    void show_period_texts(std::string_view plant_object, std::string_view maker_object,
                           const rt::Date& st, const rt::Date& ft);

    // --- The member's exports, each reporting its own failures ------------------------------
    // The report as a Word document from a template: 1 saved, 0 when Word cannot be started.
    virtual int savedocfile(dw::DataWindow& dwinstance, const std::string& filename) = 0;
    // The report as an Excel workbook from a template: 1 saved, 0 when Excel cannot be
    // started.
    virtual int savexlsfile(dw::DataWindow& dwinstance, const std::string& filename) = 0;
    // The report as a Word document built from pasted tables.
    virtual void savedocfile1(dw::DataWindow& dwinstance, const std::string& filename) = 0;

    const ReportDesign& design() const { return design_; }
    // The save dialog's filter text of a type list: each type's entry, joined as they stand.
    static std::string filter_of(const std::vector<std::string_view>& file_types);

  private:
    const ReportDesign& design_;
};

}  // namespace app
