/*
 * Simulates particles in steps of time, keeping the living ones in a vector that never outgrows
 * maxParticles. Each update first emits what the elapsed time has earned, then decides whether
 * emission ends, then moves every particle and drops the dead. emit fixes a particle's whole
 * course at birth by turning its start and end values into rates per second, which step merely
 * adds up. All randomness comes from one generator state, so the order of the draws is part of the
 * result.
 */
#include "engine/ui/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

constexpr float kDegrees = 3.14159265358979f / 180.f;

float atLeastZero(float v) {
    return v < 0 ? 0 : v;
}

}  // namespace

// Seed 0 is replaced by 1 because xorshift maps zero to zero and would never leave it. A missing
// emission rate is derived so that the pool fills in one average lifetime: 100 particles living 2
// seconds give 50 per second.
ParticleEmitter::ParticleEmitter(const ParticleConfig& config, uint32_t seed)
    : config_(config), state_(seed != 0 ? seed : 1) {
    config_.maxParticles = std::max(0, config_.maxParticles);
    if (config_.emissionRate <= 0 && config_.life > 0)
        config_.emissionRate = static_cast<float>(config_.maxParticles) / config_.life;
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
    // The first particle leaves on the first step, so an effect shows the frame it starts.
    if (config_.emissionRate > 0) emitCounter_ = 1.f / config_.emissionRate;
}

// xorshift32: small, fast and the same on every platform, unlike the standard
// distributions.
float ParticleEmitter::random() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits give 0 to 16777215. Dividing by 8388608 and subtracting 1 yields values from
    // -1 up to just below 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.f;
}

void ParticleEmitter::update(float dt) {
    if (dt <= 0) return;
    if (active_ && config_.emissionRate > 0) {
        float interval = 1.f / config_.emissionRate;
        // The counter holds time not yet spent on particles. At 10 per second the interval is 0.1,
        // so a first step of 0.016 lifts the counter from 0.1 to 0.116, emits one particle and
        // carries 0.016 over.
        emitCounter_ += dt;
        while (particles_.size() < static_cast<size_t>(config_.maxParticles) &&
               emitCounter_ >= interval) {
            emit();
            emitCounter_ -= interval;
        }
        // A full pool must not bank emissions for later bursts.
        emitCounter_ = std::min(emitCounter_, interval);
    }
    elapsed_ += dt;
    // Checked after emission, so even an effect with duration 0 can emit on its first step. A
    // negative duration never ends by time.
    if (active_ && config_.duration >= 0 && elapsed_ >= config_.duration) stop();
    if (active_ && config_.emissionRate <= 0) stop();  // nothing would ever appear

    for (Particle& p : particles_) step(p, dt);
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.timeToLive <= 0; }),
                     particles_.end());
}

void ParticleEmitter::emit() {
    const ParticleConfig& c = config_;
    Particle p;
    p.x = c.sourceVarianceX * random();
    p.y = c.sourceVarianceY * random();
    p.timeToLive = std::max(0.f, c.life + c.lifeVariance * random());
    // A particle without lifetime is dropped here, since the rates below divide by it. Its
    // interval is still spent in update.
    if (p.timeToLive <= 0) return;

    auto pick = [&](const ParticleConfig::Color& base, const ParticleConfig::Color& var) {
        // Braces evaluate left to right, so the draws run red, green, blue, alpha on every
        // compiler. Reordering them would change the effect a given seed produces.
        return ParticleConfig::Color{std::clamp(base.r + var.r * random(), 0.f, 1.f),
                                     std::clamp(base.g + var.g * random(), 0.f, 1.f),
                                     std::clamp(base.b + var.b * random(), 0.f, 1.f),
                                     std::clamp(base.a + var.a * random(), 0.f, 1.f)};
    };
    ParticleConfig::Color start = pick(c.startColor, c.startColorVariance);
    ParticleConfig::Color end = pick(c.finishColor, c.finishColorVariance);
    float t = p.timeToLive;
    p.color = start;
    p.colorDelta = {(end.r - start.r) / t, (end.g - start.g) / t, (end.b - start.b) / t,
                    (end.a - start.a) / t};

    p.size = atLeastZero(c.startSize + c.startSizeVariance * random());
    float endSize =
        c.finishSize < 0 ? p.size : atLeastZero(c.finishSize + c.finishSizeVariance * random());
    p.sizeDelta = (endSize - p.size) / t;

    float startSpin = c.startSpin + c.startSpinVariance * random();
    float endSpin = c.endSpin + c.endSpinVariance * random();
    p.rotation = startSpin;
    p.rotationDelta = (endSpin - startSpin) / t;

    float angle = (c.angle + c.angleVariance * random()) * kDegrees;
    float speed = c.speed + c.speedVariance * random();
    p.vx = std::cos(angle) * speed;
    p.vy = std::sin(angle) * speed;
    p.radialAccel = c.radialAccel + c.radialAccelVariance * random();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * random();
    particles_.push_back(p);
}

void ParticleEmitter::step(Particle& p, float dt) const {
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) return;
    float length = std::sqrt(p.x * p.x + p.y * p.y);
    // The unit vector away from the emitter, and zero for a particle exactly on it, which avoids
    // dividing by zero. At (3, 4) it is (0.6, 0.8), and the tangential pull acts along (-0.8,
    // 0.6), a quarter turn counterclockwise with y up.
    float rx = length > 0 ? p.x / length : 0, ry = length > 0 ? p.y / length : 0;
    float ax = config_.gravityX + rx * p.radialAccel - ry * p.tangentialAccel;
    float ay = config_.gravityY + ry * p.radialAccel + rx * p.tangentialAccel;
    // Velocity changes before position, so this step's acceleration already affects this step's
    // movement.
    p.vx += ax * dt;
    p.vy += ay * dt;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    p.color.r = std::clamp(p.color.r + p.colorDelta.r * dt, 0.f, 1.f);
    p.color.g = std::clamp(p.color.g + p.colorDelta.g * dt, 0.f, 1.f);
    p.color.b = std::clamp(p.color.b + p.colorDelta.b * dt, 0.f, 1.f);
    p.color.a = std::clamp(p.color.a + p.colorDelta.a * dt, 0.f, 1.f);
    p.size = atLeastZero(p.size + p.sizeDelta * dt);
    p.rotation += p.rotationDelta * dt;
}

}  // namespace engine::ui
