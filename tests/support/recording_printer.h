#pragma once

// A stand-in for the grid's print service that records what the windows print.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/engine/print_hook.h"

namespace test_support {

// Records the grids printed, alone or into a print job, and the jobs opened and closed; every
// call succeeds. It is the registered printer while it lives.
class RecordingPrinter : public dw::Printer {
  public:
    RecordingPrinter() { dw::set_printer(this); }
    ~RecordingPrinter() override { dw::set_printer(nullptr); }
    RecordingPrinter(const RecordingPrinter&) = delete;
    RecordingPrinter& operator=(const RecordingPrinter&) = delete;

    int print(dw::Grid& grid) override {
        printed.push_back(&grid);
        return 1;
    }
    long open_job(std::string_view name) override {
        jobs.emplace_back(name);
        return static_cast<long>(jobs.size());
    }
    int print_into(long job, dw::Grid& grid) override {
        EXPECT_TRUE(is_open(job)) << "print into job " << job;
        printed.push_back(&grid);
        return 1;
    }
    int close_job(long job) override {
        EXPECT_TRUE(is_open(job)) << "close job " << job;
        closed.push_back(job);
        return 1;
    }

    std::vector<const dw::Grid*> printed;  // alone or into a job, in order
    std::vector<std::string> jobs;         // the names of the jobs opened: job n is jobs[n - 1]
    std::vector<long> closed;              // the jobs closed, in order

  private:
    bool is_open(long job) const {
        return job >= 1 && job <= static_cast<long>(jobs.size()) &&
               std::find(closed.begin(), closed.end(), job) == closed.end();
    }
};

}  // namespace test_support
