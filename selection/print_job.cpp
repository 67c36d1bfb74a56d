// The installed print-job factory.

#include "selection/print_job.h"

#include <utility>

#include "platform/runtime/error.h"

namespace app {

namespace {

PrintJobFactory& factory() {
    static PrintJobFactory f;
    return f;
}

}  // namespace

void set_print_job_factory(PrintJobFactory f) {
    factory() = std::move(f);
}

std::unique_ptr<PrintJob> PrintOpen(std::string_view name) {
    if (!factory()) throw rt::RuntimeError("没有可用的打印功能");
    std::unique_ptr<PrintJob> job = factory()(name);
    if (!job) throw rt::RuntimeError("打印作业无法打开");
    return job;
}

}  // namespace app
