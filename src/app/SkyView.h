#pragma once
#include <vector>

#include "platform/core/Vec.h"

class Scene;

/// What a pilot sees of the sky at one look: the plane and the missiles, stars and pick-ups
/// it knows of, in world units.
struct SkyView {
    enum class Kind { missile, star, speed, shield, pickUp };
    struct Thing {
        Kind kind = Kind::missile;
        Vec2 position;
        /// Where it flies (missiles seen on screen); zero when not known.
        Vec2 velocity;
        /// False for a thing only known from its edge indicator: its position is a guess
        /// just past the edge the indicator stands on.
        bool seen = true;
        /// How fast it turns toward the plane at most, degrees per second (missiles: what
        /// a player learns of each kind by its look; a guess for one only indicated).
        float turnRate = 0;
    };
    struct Rect {
        Vec2 min, max;
        bool Contains(Vec2 p) const {
            return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
        }
    };

    bool hasPlane = false;
    Vec2 plane;
    /// The plane's speed at full deflection now (as the player feels it), and the way it
    /// flies now (as the screen shows it).
    float planeSpeed = 0;
    Vec2 planeVelocity;
    /// The part of the world the window shows (see Shown).
    Rect screen;
    std::vector<Thing> things;

    /// What a person sees: what lies inside the shown part of the world, and for each edge
    /// indicator shown there, a thing of its kind guessed just beyond that edge. Nothing
    /// off screen is read.
    static SkyView OnScreen(Scene& scene);
    /// Every missile, star and pick-up in the world, where it really is.
    static SkyView Everything(Scene& scene);
    /// The world the window shows: the camera's view as drawn into the 9:16 area (an ad
    /// banner never covers it). Empty (min = max) without a camera.
    static Rect Shown();
};
