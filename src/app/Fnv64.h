#pragma once
#include <cstdint>
#include <span>
#include <string>

/// FNV-1a, 64 bits: the hash of replays' checksums, content hashes and state hashes.
class Fnv64 {
public:
    void Add(std::span<const uint8_t> bytes) {
        for (uint8_t b : bytes) {
            h_ ^= b;
            h_ *= 1099511628211ull;
        }
    }
    /// A text with its length first, so that "ab" + "c" and "a" + "bc" differ.
    void Add(const std::string& text) {
        AddValue(static_cast<uint64_t>(text.size()));
        Add(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    template <class T>
    void AddValue(const T& v) {
        Add(std::span(reinterpret_cast<const uint8_t*>(&v), sizeof v));
    }
    uint64_t Value() const { return h_; }

private:
    uint64_t h_ = 14695981039346656037ull;
};
