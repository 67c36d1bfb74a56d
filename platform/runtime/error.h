#pragma once

#include <stdexcept>

namespace rt {

// The failure of a runtime call (an absent object, an index out of range, a call the runtime
// cannot carry out). The event dispatcher catches it, reports it and ends the current event.
// Thread contract: a plain value type, usable from any thread.
class RuntimeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace rt
