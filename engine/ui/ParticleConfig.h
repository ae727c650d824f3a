#pragma once

#include <string>

namespace engine::ui {

// The emitter description of a particle effect, as the classic property-list keys name it
// (res/formats/particles.md). Colours are 0..1, angles degrees, sizes points, times seconds.
struct ParticleConfig {
    struct Color {
        float r = 1, g = 1, b = 1, a = 1;
    };

    int maxParticles = 0;
    float duration = -1;  // -1: emits for ever
    float life = 1, lifeVariance = 0;
    float angle = 90, angleVariance = 0;
    float speed = 0, speedVariance = 0;
    float gravityX = 0, gravityY = 0;
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;
    float startSize = 0, startSizeVariance = 0;
    float finishSize = -1, finishSizeVariance = 0;  // -1: keeps its start size
    float startSpin = 0, startSpinVariance = 0;
    float endSpin = 0, endSpinVariance = 0;
    Color startColor, startColorVariance{0, 0, 0, 0};
    Color finishColor, finishColorVariance{0, 0, 0, 0};
    float sourceVarianceX = 0, sourceVarianceY = 0;
    float emissionRate = 0;  // particles per second; 0 takes maxParticles / life
    std::string textureFileName;
    int emitterType = 0;

    // Reads an Apple property-list XML document. Keys it does not know are left alone; false
    // (with a reason) when the text is not a property list holding a dictionary, or when a
    // value it knows is not a number where one is needed.
    static bool fromPlist(const std::string& xml, ParticleConfig& out, std::string& error);
};

}  // namespace engine::ui
