#pragma once

/// Game time as the hooks read it. The engine sets it; game code only reads.
class Time {
public:
    /// Seconds since the previous frame (inside physics-step hooks: the fixed step).
    static float deltaTime() { return s_deltaTime; }
    /// The fixed physics step, 0.02 s.
    static float fixedDeltaTime() { return kFixedStep; }
    /// Game seconds since the engine started (frame times added up).
    static double time() { return s_time; }
    /// Frames run so far.
    static long frameCount() { return s_frameCount; }

    static constexpr float kFixedStep = 0.02f;

private:
    friend class Engine;
    static inline float s_deltaTime = 0;
    static inline double s_time = 0;
    static inline long s_frameCount = 0;
};
