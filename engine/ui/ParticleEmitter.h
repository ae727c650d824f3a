#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/ParticleConfig.h"

namespace engine::ui {

// The simulation of one particle effect, apart from any node: emits, moves, ages and
// retires particles as time is stepped. It draws its random numbers from its own seeded
// generator, so the same seed and the same steps give the same particles on every run.
// Positions are relative to the emitter.
class ParticleEmitter {
  public:
    struct Particle {
        float x = 0, y = 0;
        float vx = 0, vy = 0;
        float radialAccel = 0, tangentialAccel = 0;
        ParticleConfig::Color color, colorDelta;
        float size = 0, sizeDelta = 0;
        float rotation = 0, rotationDelta = 0;
        float timeToLive = 0;
    };

    explicit ParticleEmitter(const ParticleConfig& config, uint32_t seed = 0x9e3779b9u);

    void update(float dt);
    // No more emission; the living particles play out.
    void stop() { active_ = false; }

    bool isActive() const { return active_; }
    // Done emitting and every particle has died: a finite effect is over.
    bool isFinished() const { return !active_ && particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    const ParticleConfig& config() const { return config_; }

  private:
    float random();  // -1 .. 1
    void emit();
    void step(Particle& p, float dt) const;

    ParticleConfig config_;
    uint32_t state_;
    std::vector<Particle> particles_;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
};

}  // namespace engine::ui
