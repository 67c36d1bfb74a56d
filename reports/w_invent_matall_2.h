#pragma once

// The production report sheet.

#include <string>
#include <string_view>

#include "common/report_sheet.h"
#include "platform/runtime/runtime.h"

namespace app {

// "配方生产报表": the current plant's production records of a period (scheme, unit, batch
// weight, batch price, batches, tonnes produced, total batch price, date) in print preview. The
// period dialog w_date_define_2 opens it and stays open while its open event reads the period.
// Its exports: a Word document built from pasted tables (savedocfile1, the save command's DOC),
// an Excel workbook from the template "Shared\mivo11.run" (savexlsfile, the save command's XLS)
// and a Word document from the template "配方生产报表.dot" (savedocfile, for callers outside the
// report sheets).
class w_invent_matall_2 : public ReportSheet {
  public:
    static constexpr std::string_view class_name = "w_invent_matall_2";
    static inline const ReportDesign kDesign{
        class_name, "配方生产报表", "dw_prj_make_date", 33, 29, 2022, 1446,
        {"TXT", "CSV", "DBF", "WKS", "DOC", "XLS", "HTM"}};

    static void register_class(sib::Context& ctx);
    static w_invent_matall_2* instance() {
        return rt::Runtime::current().instance<w_invent_matall_2>();
    }

    explicit w_invent_matall_2(sib::Context& ctx);

    long open();

    // reports/w_invent_matall_2_savedocfile.cpp, …_savexlsfile.cpp, …_savedocfile1.cpp.
    int savedocfile(dw::DataWindow& dwinstance, const std::string& filename) override;
    int savexlsfile(dw::DataWindow& dwinstance, const std::string& filename) override;
    void savedocfile1(dw::DataWindow& dwinstance, const std::string& filename) override;
};

}  // namespace app
