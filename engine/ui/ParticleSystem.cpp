/*
 * Connects a particle simulation to the scene: it loads a description, finds its image, steps a
 * ParticleEmitter from the node's update and draws every visible particle. Both create functions
 * end in initWithConfig, which builds the emitter before updates are scheduled, because update and
 * draw use it without a check. The node keeps its own config and seed, so the effect can be
 * restarted at any time by building a new emitter from them.
 */
#include "engine/ui/ParticleSystem.h"

#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"

namespace engine::ui {
namespace {

constexpr const char* kTag = "ParticleSystem";
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.f;

// The image is named from the resource root; older descriptions name it beside the
// description itself.
Texture* findTexture(const std::string& name, const std::string& plistFile) {
    if (name.empty()) return nullptr;
    FileUtils* files = FileUtils::getInstance();
    std::string chosen = name;
    size_t slash = plistFile.rfind('/');
    // The name as given wins. Otherwise spark.png named in fx/fire.plist is tried as fx/spark.png,
    // and if that does not exist either, the original name goes to the texture cache.
    if (!files->isFileExist(name) && slash != std::string::npos) {
        std::string beside = plistFile.substr(0, slash + 1) + name;
        if (files->isFileExist(beside)) chosen = beside;
    }
    return Director::getInstance()->getTextureCache()->addImage(chosen);
}

// Expects 0 to 1, which the emitter's clamping guarantees for particle colours; 0.5 becomes 128. A
// larger value would not fit the byte.
uint8_t channel(float v) {
    return static_cast<uint8_t>(std::lround(v * 255.f));
}

}  // namespace

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    ParticleConfig config;
    std::string text = FileUtils::getInstance()->getStringFromFile(plistFile);
    std::string error;
    if (text.empty()) {
        logWarning(kTag, "cannot read %s", plistFile.c_str());
        config = ParticleConfig{};
        // With the default maxParticles and emission rate of 0 nothing is emitted, and duration 0
        // stops the emitter in its first update, which makes it finished at once.
        config.duration = 0;
    } else if (!ParticleConfig::fromPlist(text, config, error)) {
        logWarning(kTag, "%s: %s", plistFile.c_str(), error.c_str());
        config = ParticleConfig{};
        config.duration = 0;
    }
    RefPtr<ParticleSystem> system(new ParticleSystem());
    return system->initWithConfig(config, plistFile) ? system : nullptr;
}

RefPtr<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config) {
    RefPtr<ParticleSystem> system(new ParticleSystem());
    return system->initWithConfig(config, "") ? system : nullptr;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, const std::string& plistFile) {
    if (!Node::init()) return false;
    if (config.emitterType != 0)
        logWarning(kTag, "%s: only gravity emitters are simulated", plistFile.c_str());
    config_ = config;
    texture_ = findTexture(config.textureFileName, plistFile);
    resetSystem();
    scheduleUpdate();
    return true;
}

void ParticleSystem::setSeed(uint32_t seed) {
    seed_ = seed;
    resetSystem();
}

// Replaces the emitter, so living particles vanish, a stopped effect emits again, and references
// obtained earlier from getEmitter become invalid.
void ParticleSystem::resetSystem() {
    emitter_ = std::make_unique<ParticleEmitter>(config_, seed_);
}

void ParticleSystem::update(float dt) {
    emitter_->update(dt);
    // Without a parent there is nothing to leave, so a finished effect simply stays empty.
    if (!autoRemove_ || !emitter_->isFinished() || !getParent()) return;
    RefPtr<ParticleSystem> self(this);  // the parent may hold the last reference
    removeFromParentAndCleanup(true);
}

void ParticleSystem::draw(Canvas& canvas, const AffineTransform& toWorld, float opacity) {
    Size image = texture_ ? texture_->getContentSize() : Size(1, 1);
    float aspect = image.width > 0 ? image.height / image.width : 1;
    for (const ParticleEmitter::Particle& p : emitter_->particles()) {
        float w = p.size, h = p.size * aspect;
        if (w <= 0 || p.color.a <= 0) continue;
        // Centred on the particle, turned clockwise by its rotation.
        float r = -p.rotation * kRadiansPerDegree, cs = std::cos(r), sn = std::sin(r);
        AffineTransform local{cs, sn, -sn, cs, 0, 0};
        // The rectangle is drawn from its corner, so the offset is chosen to make its middle (w/2,
        // h/2) land on the particle after turning. Without rotation this is just p.x - w/2 and p.y
        // - h/2.
        local.tx = p.x - (local.a * w / 2 + local.c * h / 2);
        local.ty = p.y - (local.b * w / 2 + local.d * h / 2);
        AffineTransform t = local.then(toWorld);
        Color3B tint{channel(p.color.r), channel(p.color.g), channel(p.color.b)};
        // Fading goes through the opacity argument alone, which is why the plain rectangle's
        // colour keeps alpha 255.
        float alpha = opacity * p.color.a;
        if (texture_)
            canvas.drawTexture(texture_, Rect(0, 0, image.width, image.height), Size(w, h), t,
                               alpha, tint);
        else
            canvas.fillRect(Rect(0, 0, w, h), t, Color4B(tint, 255), alpha);
    }
}

}  // namespace engine::ui
