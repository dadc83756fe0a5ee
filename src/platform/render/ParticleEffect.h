#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/render/Sprite.h"

/// A burst of textured particles from its object's position: each flies out at `speed`
/// (varied by `speedSpread`) in a random direction within `spreadDegrees`, grows or shrinks
/// from `startSize` to `endSize` and fades from `startColor` to `endColor` over `lifetime`.
/// It draws itself, so it is also its own renderer.
class ParticleEffect : public Component {
public:
    Texture* texture = nullptr;
    int count = 40;
    float lifetime = 0.9f;
    float speed = 3;
    float speedSpread = 0.6f;
    float spreadDegrees = 360;
    float startSize = 0.5f;
    float endSize = 1.4f;
    Rgba32 startColor{255, 230, 150, 255};
    Rgba32 endColor{200, 60, 20, 0};
    int sortingOrder = 20;
    bool playOnEnable = false;
    /// How fast particles slow down: velocity falls by e^-damping per second.
    float damping = 2.5f;
    /// Young particles add light (a hot flash); older ones blend as smoke.
    bool additive = true;

    /// Emits a new burst (restarting the effect).
    void Play();
    /// Whether any particle of the last burst is still alive.
    bool IsPlaying() const;
    /// The texture the particles are drawn with (the material's main texture).
    void SetTexture(Texture* t) { texture = t; }

    /// One particle in world space; age and life in seconds, rotation in degrees, spin in
    /// degrees per second, scale multiplies the effect's size.
    struct Particle {
        Vec2 position, velocity;
        float age, life, spin;
        float rotation = 0;
        float scale = 1;
    };
    const std::vector<Particle>& Particles() const { return particles_; }

    static void DescribeFields(FieldList<ParticleEffect>& f);

private:
    void OnEnable() override;
    void OnFrame() override;

    std::vector<Particle> particles_;
};
