/*
 * Spawns a burst of particles in world space and ages them frame by frame until the last one dies.
 * Play replaces the whole list, OnFrame moves, slows and removes its particles, and the effect
 * counts as playing while the list is not empty. Size and colour are not stored per frame; they
 * follow from a particle's age and life.
 */
#include "platform/render/ParticleEffect.h"

#include <cmath>
#include <numbers>

#include "platform/core/FieldCodec.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void ParticleEffect::DescribeFields(FieldList<ParticleEffect>& f) {
    f.Field("texture", &ParticleEffect::texture);
    f.Field("count", &ParticleEffect::count);
    f.Field("lifetime", &ParticleEffect::lifetime);
    f.Field("speed", &ParticleEffect::speed);
    f.Field("speedSpread", &ParticleEffect::speedSpread);
    f.Field("spreadDegrees", &ParticleEffect::spreadDegrees);
    f.Field("startSize", &ParticleEffect::startSize);
    f.Field("endSize", &ParticleEffect::endSize);
    f.Field("startColor", &ParticleEffect::startColor);
    f.Field("endColor", &ParticleEffect::endColor);
    f.Field("sortingOrder", &ParticleEffect::sortingOrder);
    f.Field("playOnEnable", &ParticleEffect::playOnEnable);
    f.Field("damping", &ParticleEffect::damping);
    f.Field("additive", &ParticleEffect::additive);
}

void ParticleEffect::Play() {
    particles_.clear();
    // The old burst is already gone here, so playing with no count or lifetime stops the effect.
    if (count <= 0 || lifetime <= 0) return;
    particles_.reserve(static_cast<size_t>(count));
    Vec2 origin = transform().Position().xy();
    // The burst fans out around the object's +x axis.
    float heading = transform().Rotation();
    for (int i = 0; i < count; ++i) {
        // A spread of 90 sends particles up to 45 degrees either side of the heading.
        float angle = heading + Random::Range(-0.5f, 0.5f) * spreadDegrees;
        float rad = angle * std::numbers::pi_v<float> / 180;
        // With speed 3 and a spread of 0.6 this gives 1.2 to 4.8 units per second.
        float v = speed * (1 + Random::Range(-speedSpread, speedSpread));
        Particle p{};
        p.position = origin;
        p.velocity = {std::cos(rad) * v, std::sin(rad) * v};
        p.age = 0;
        p.life = lifetime * Random::Range(0.6f, 1.0f);
        p.spin = Random::Range(-180.0f, 180.0f);
        p.rotation = Random::Range(0.0f, 360.0f);
        p.scale = Random::Range(0.6f, 1.2f);
        particles_.push_back(p);
    }
}

bool ParticleEffect::IsPlaying() const {
    return !particles_.empty();
}

void ParticleEffect::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleEffect::OnFrame() {
    float dt = Time::deltaTime();
    if (particles_.empty() || dt <= 0) return;
    // Exponential, so that the slowing depends on the time passed and not on the frame rate: two
    // steps of 0.01 s slow a particle as much as one of 0.02 s, to about 0.951 of its speed at
    // damping 2.5.
    float keep = std::exp(-damping * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.position = p.position + p.velocity * dt;
        p.velocity = p.velocity * keep;
        p.rotation += p.spin * dt;
    }
    // Removed in the frame that ends their life, so the particles left have an age below their
    // life.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}
