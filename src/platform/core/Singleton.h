#pragma once
#include "platform/core/Object.h"

class Component;

/// How long a class's one registered instance lives.
enum class SingletonLifetime {
    /// As long as its scene: the field reads empty once the object goes with the scene, and
    /// the next scene's first instance registers. A later copy in the same scene stays, and
    /// is not registered.
    Scene,
    /// As long as the program: the registered instance's object is kept across scene reloads,
    /// and every later copy destroys its own object: the rest of the copy's creation hook
    /// still runs, then it gets no other hook and is freed at the end of the frame.
    Persistent,
};

namespace singleton_detail {
void Keep(Component& self);
void Discard(Component& self);
}  // namespace singleton_detail

/// Registers `self` in its class's static field `instance` when that holds no live instance;
/// call it from the creation hook. True when `self` is the registered instance, so that the
/// caller can skip what only that instance does.
template <class T>
bool RegisterSingleton(Ref<T>& instance, T& self, SingletonLifetime lifetime) {
    if (!instance) instance = &self;
    const bool registered = instance.get() == &self;
    if (lifetime == SingletonLifetime::Persistent) {
        if (registered)
            singleton_detail::Keep(self);
        else
            singleton_detail::Discard(self);
    }
    return registered;
}
