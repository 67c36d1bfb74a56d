#pragma once

// Print jobs as the selection window uses them: a job is opened, grids are printed into it one
// after another, and it is closed. The report engine supplies the real jobs by installing a
// factory; until one is installed, opening a job is a failing runtime call.

#include <functional>
#include <memory>
#include <string_view>

namespace dw {
class Grid;
}

namespace app {

// One open print job. Each grid printed into it starts on a new page of the same job.
// Thread contract: UI thread only.
class PrintJob {
  public:
    virtual ~PrintJob() = default;
    // Prints every page of the grid into the job; 1, or -1 when it could not.
    virtual int PrintDataWindow(dw::Grid& grid) = 0;
    // Ends the job and sends it to the printer; 1, or -1.
    virtual int PrintClose() = 0;
};

// Makes a new job with the document name `name` ("" for none).
using PrintJobFactory = std::function<std::unique_ptr<PrintJob>(std::string_view name)>;

// Installs the factory (an empty one removes it). Thread contract: UI thread only.
void set_print_job_factory(PrintJobFactory factory);

// Opens a print job through the installed factory. Throws rt::RuntimeError when no factory is
// installed or the factory makes no job.
std::unique_ptr<PrintJob> PrintOpen(std::string_view name = {});

}  // namespace app
