// A particle description: what the reader accepts is inside the ranges the emitter can
// take, and an emitter built from it keeps to its particle count while it runs.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/ui/ParticleConfig.h"
#include "engine/ui/ParticleEmitter.h"
#include "fuzz/FuzzCheck.h"

using engine::ui::ParticleConfig;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string xml(reinterpret_cast<const char*>(data), size);
    ParticleConfig config;
    std::string error;
    if (!ParticleConfig::fromPlist(xml, config, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(config.maxParticles >= 0 && config.maxParticles <= 10000);
    FUZZ_CHECK(config.emitterType == 0 || config.emitterType == 1);
    for (float v : {config.duration, config.life, config.lifeVariance, config.speed,
                    config.startSize, config.finishSize, config.emissionRate, config.gravityY})
        FUZZ_CHECK(std::isfinite(v));
    engine::ui::ParticleEmitter emitter(config, 7);
    for (int frame = 0; frame < 20; ++frame) {
        emitter.update(1.0f / 60.0f);
        FUZZ_CHECK(emitter.particles().size() <= static_cast<std::size_t>(config.maxParticles));
    }
    return 0;
}
