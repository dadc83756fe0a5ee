#pragma once
#include <cmath>
#include <cstdint>

/// A 2D vector of floats in world units: x grows to the right, y grows up.
struct Vec2 {
    float x = 0;
    float y = 0;

    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
    /// Length of the vector.
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    /// The vector scaled to length 1; a zero vector stays zero.
    Vec2 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
    }
    /// The vector shortened to length 1 if it is longer, its direction kept.
    Vec2 ClampedToUnit() const {
        float m = Magnitude();
        return m > 1 ? Vec2{x / m, y / m} : *this;
    }
};

/// A 3D vector of floats in world units; z points away from the viewer.
struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vec3&) const = default;
    Vec2 xy() const { return {x, y}; }
};

/// A colour of four 8-bit channels.
struct Rgba32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    bool operator==(const Rgba32&) const = default;
};
