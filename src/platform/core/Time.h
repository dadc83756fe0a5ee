#pragma once

/// Time as the hooks read it. The engine sets it; game code only reads.
///
/// Game time is what the game plays in: it stands still while the engine is paused. The
/// program's own time goes on in every frame, paused or not: it is what `--seconds`,
/// `--frames` and scripted input count, and what UI that moves during a pause reads.
class Time {
public:
    /// Game seconds since the previous frame (inside physics-step hooks: the fixed step);
    /// 0 in a paused frame.
    static float deltaTime() { return s_deltaTime; }
    /// The fixed physics step, 0.02 s.
    static float fixedDeltaTime() { return kFixedStep; }
    /// Game seconds since the engine started (the frame times of the frames played).
    static double time() { return s_time; }
    /// Frames run so far, paused ones included.
    static long frameCount() { return s_frameCount; }
    /// The program's seconds since the previous frame, paused or not.
    static float programDeltaTime() { return s_programDeltaTime; }
    /// The program's seconds since the engine started: every frame's time added up.
    static double programTime() { return s_programTime; }

    static constexpr float kFixedStep = 0.02f;

private:
    friend class Engine;
    static inline float s_deltaTime = 0;
    static inline double s_time = 0;
    static inline long s_frameCount = 0;
    static inline float s_programDeltaTime = 0;
    static inline double s_programTime = 0;
};
