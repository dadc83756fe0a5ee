#pragma once
#include <stdexcept>
#include <string>

/// Bad outside data (a scene file, the configuration record, a missing asset): the program
/// stops with exit status 2 and this one-line message. Hooks do not swallow it.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
