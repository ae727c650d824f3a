#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Texture.h"
#include "engine/ui/ParticleConfig.h"
#include "engine/ui/ParticleEmitter.h"

namespace engine::ui {

// A particle effect node. It runs its emitter by its own update while it is in the running
// scene and draws each particle as the effect's image, tinted and faded by the particle's
// colour. The particles live in the node's space, around its position. A finite effect
// removes itself from its parent once its duration is over and the last particle has died.
class ParticleSystem : public Node {
  public:
    // A missing or unreadable description logs a line and gives an effect that shows nothing
    // and removes itself on its first step, so callers need no special case.
    static RefPtr<ParticleSystem> create(const std::string& plistFile);
    static RefPtr<ParticleSystem> createWithConfig(const ParticleConfig& config);

    // Restarts the effect with this seed for its random numbers (the default is fixed).
    void setSeed(uint32_t seed);
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    // Emitting still. False once the duration is over (or after stopSystem).
    bool isActive() const { return emitter_->isActive(); }
    void stopSystem() { emitter_->stop(); }
    void resetSystem();
    size_t getParticleCount() const { return emitter_->particles().size(); }
    const ParticleEmitter& getEmitter() const { return *emitter_; }
    Texture* getTexture() const { return texture_; }

    void update(float dt) override;
    void draw(Canvas& canvas, const AffineTransform& toWorld, float opacity) override;

  protected:
    ParticleSystem() = default;
    bool initWithConfig(const ParticleConfig& config, const std::string& plistFile);

  private:
    ParticleConfig config_;
    std::unique_ptr<ParticleEmitter> emitter_;
    RefPtr<Texture> texture_;
    uint32_t seed_ = 0x2545f491u;
    bool autoRemove_ = true;
};

}  // namespace engine::ui
