#include "platform/siblings/context.h"

#include <chrono>
#include <ctime>

namespace sib {

namespace {

rt::DateTime system_now() {
    const auto tp = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(tp);
    std::tm tm{};
    localtime_r(&t, &tm);
    const auto micro =
        std::chrono::duration_cast<std::chrono::microseconds>(tp.time_since_epoch()) %
        std::chrono::seconds(1);
    return rt::DateTime{rt::Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}, tm.tm_hour,
                        tm.tm_min, tm.tm_sec, static_cast<int>(micro.count())};
}

}  // namespace

Context::Context(std::unique_ptr<rt::Services> services)
    : runtime(std::move(services)), clock(system_now) {}

Context::~Context() = default;

rt::DateTime Context::now() const {
    return clock ? clock() : system_now();
}

}  // namespace sib
