#pragma once
#include <stdexcept>
#include <string>

/// What a component cannot do without (a reference set in the scene, the configuration record
/// it loaded): `value` itself, or, when it is empty, a std::logic_error "'<field>' is not set"
/// that ends the hook (the engine logs it) instead of crashing the game.
template <class T>
T& Required(T* value, const char* field) {
    if (!value) throw std::logic_error(std::string("'") + field + "' is not set");
    return *value;
}
