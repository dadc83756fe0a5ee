#pragma once
#include <stdexcept>

#include "config/ManageVariables.h"

// The configuration record a component loaded, or an error that ends the hook (logged by the
// engine) when the resource was of another class.
inline ManageVariables& RequireVars(ManageVariables* vars) {
    if (!vars) throw std::runtime_error("the configuration record is not a ManageVariables");
    return *vars;
}
