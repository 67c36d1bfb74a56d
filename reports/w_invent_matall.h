#pragma once

// The purchase report sheet.

#include <string>
#include <string_view>

#include "common/report_sheet.h"
#include "platform/runtime/runtime.h"

namespace app {

// "原料采购报表": the current plant's purchases in the period of the open dialog w_date_define,
// twice: the purchase summary (nested report cwx: one line per raw material with its purchased
// quantity, cost and stock, and the totals) and the purchase detail (cwy: the purchase records
// grouped by raw material, two subtotal lines per material, the grand total). Its exports follow
// the walk of reports/purchase_walk.h: a Word document built from pasted tables (savedocfile1,
// the save command's DOC), an Excel workbook of a summary and a detail sheet from the template
// "Shared\mivo9.run" (savexlsfile, the save command's XLS) and a Word document from the template
// "原料采购报表.dot" (savedocfile, for callers outside the report sheets).
class w_invent_matall : public ReportSheet {
  public:
    static constexpr std::string_view class_name = "w_invent_matall";
    static inline const ReportDesign kDesign{class_name,
                                             "原料采购报表",
                                             "dw_invent_matallx_x",
                                             33,
                                             32,
                                             2022,
                                             1443,
                                             {"TXT", "CSV", "DBF", "WKS", "DOC", "XLS", "HTM"}};

    static void register_class(sib::Context& ctx);
    static w_invent_matall* instance() {
        return rt::Runtime::current().instance<w_invent_matall>();
    }

    explicit w_invent_matall(sib::Context& ctx);

    // Reads the period from the open w_date_define; a runtime error when it is not open.
    long open();

    // reports/w_invent_matall_savedocfile.cpp, …_savexlsfile.cpp, …_savedocfile1.cpp.
    int savedocfile(dw::DataWindow& dwinstance, const std::string& filename) override;
    int savexlsfile(dw::DataWindow& dwinstance, const std::string& filename) override;
    void savedocfile1(dw::DataWindow& dwinstance, const std::string& filename) override;
};

}  // namespace app
