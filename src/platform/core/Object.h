#pragma once
#include <cstdint>
#include <new>
#include <stdexcept>

#include "platform/core/ObjectMemory.h"

/// Base of everything in a scene that others may point at: game objects and components.
/// Each object has a serial number that is never reused, so a reference can tell a live
/// object from one that was destroyed (even if its memory now holds another).
class Object {
public:
    Object();
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    /// False from the moment the object is destroyed (before its memory is freed).
    bool IsLive() const { return live_; }
    uint64_t Serial() const { return serial_; }

    /// Whether `object` with `serial` still exists and is not destroyed.
    static bool IsLive(const Object* object, uint64_t serial);

    // Objects and components live in ObjectMemory's line-aligned blocks, in the order made.
    static void* operator new(std::size_t bytes) { return ObjectMemory::Allocate(bytes); }
    static void* operator new(std::size_t bytes, std::align_val_t) {
        return ObjectMemory::Allocate(bytes);  // aligned to 64, as much as any object needs
    }
    static void operator delete(void* block, std::size_t bytes) {
        ObjectMemory::Free(block, bytes);
    }
    static void operator delete(void* block, std::size_t bytes, std::align_val_t) {
        ObjectMemory::Free(block, bytes);
    }

protected:
    /// Called by the engine when the object is destroyed.
    void MarkDestroyed();

private:
    uint64_t serial_;
    bool live_ = true;
};

/// Error raised when a hook reaches through a reference whose object is gone.
struct MissingReferenceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A non-owning reference that reads as empty once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) : ptr_(object), serial_(object ? object->Serial() : 0) {}  // NOLINT

    /// The object, or nullptr when it is empty or destroyed.
    T* get() const { return ptr_ && Object::IsLive(ptr_, serial_) ? ptr_ : nullptr; }
    /// The object; raises MissingReferenceError when it is empty or destroyed.
    T* operator->() const {
        T* p = get();
        if (!p) throw MissingReferenceError("reference to a missing or destroyed object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }
    /// The pointer as stored, live or not (for remapping clones).
    T* raw() const { return ptr_; }

private:
    T* ptr_ = nullptr;
    uint64_t serial_ = 0;
};
