#pragma once

// The raw-material usage report sheet.

#include <string>
#include <string_view>

#include "common/report_sheet.h"
#include "platform/runtime/runtime.h"

namespace app {

// "原料使用报表": the raw materials the current plant used in the period chosen in the dialog
// `w_date_define_1` (one row per usage record: code, name, unit, price, quantity used, date),
// with the total quantity used, in print preview. Its exports: a Word document built from
// pasted tables (savedocfile1, the save command's DOC), an Excel workbook from the template
// "Shared\mivo10.run" (savexlsfile, the save command's XLS) and a Word document from the
// template "原料使用报表.dot" (savedocfile, for callers outside the report sheets).
class w_invent_matall_1 : public ReportSheet {
  public:
    static constexpr std::string_view class_name = "w_invent_matall_1";
    static inline const ReportDesign kDesign{
        class_name, "原料使用报表", "dw_plant_mat_cost_date", 33, 32, 2022, 1443,
        {"TXT", "CSV", "DBF", "WKS", "DOC", "XLS", "HTM"}};

    static void register_class(sib::Context& ctx);
    static w_invent_matall_1* instance() {
        return rt::Runtime::current().instance<w_invent_matall_1>();
    }

    explicit w_invent_matall_1(sib::Context& ctx);

    long open();

    // reports/w_invent_matall_1_savedocfile.cpp, …_savexlsfile.cpp, …_savedocfile1.cpp.
    int savedocfile(dw::DataWindow& dwinstance, const std::string& filename) override;
    int savexlsfile(dw::DataWindow& dwinstance, const std::string& filename) override;
    void savedocfile1(dw::DataWindow& dwinstance, const std::string& filename) override;
};

}  // namespace app
