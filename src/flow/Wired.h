#pragma once
#include <stdexcept>
#include <string>

// A scene reference the code cannot do without: a field left empty in the scene raises an
// error (the engine logs it and ends the hook) instead of crashing the game.
template <class T>
T& Wired(T* reference, const char* field) {
    if (!reference) throw std::logic_error(std::string("'") + field + "' is not set in the scene");
    return *reference;
}
