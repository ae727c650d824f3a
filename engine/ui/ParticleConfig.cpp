/*
 * Turns property-list XML into a ParticleConfig, driven by a table that maps each numeric key to a
 * setter and an allowed range. fromPlist walks the dictionary's keys, looks each one up, parses
 * its value with readNumber, checks the range and only then lets the setter write. The writes go
 * to a local config that is copied out at the end, so a caller's config changes only on success.
 * The image name is the one text value and bypasses the table.
 */
#include "engine/ui/ParticleConfig.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

namespace engine::ui {
namespace {

using Setter = std::function<void(ParticleConfig&, float)>;

// Every number is checked before use: a count becomes an allocation and an int, and any
// other value a position, a size or a time the drawing's arithmetic must survive.
constexpr float kMostMagnitude = 1e6f;
constexpr float kMostParticles = 10000;

// One row of the key table. Both limits are inclusive, and a row that names none gets the wide
// default range, so only keys with a tighter rule spell theirs out.
struct NumberKey {
    Setter set;
    float low = -kMostMagnitude;
    float high = kMostMagnitude;
};

// Builds a setter for a float or an int field. The cast to int drops the fraction, so 12.9 is
// stored as 12, and it relies on the range check having run first, since converting a float that
// does not fit an int is undefined.
template <typename Field>
Setter set(Field ParticleConfig::*field) {
    return [field](ParticleConfig& c, float v) { c.*field = static_cast<Field>(v); };
}

Setter setColor(ParticleConfig::Color ParticleConfig::*color, float ParticleConfig::Color::*part) {
    return [color, part](ParticleConfig& c, float v) { (c.*color).*part = v; };
}

// Adds eight keys for one colour, four for its value and four for its variance. The prefix
// startColor gives startColorRed and startColorVarianceRed, and so on for the other channels.
void addColorKeys(std::map<std::string, NumberKey>& keys, const std::string& prefix,
                  ParticleConfig::Color ParticleConfig::*value,
                  ParticleConfig::Color ParticleConfig::*variance) {
    using C = ParticleConfig::Color;
    const std::pair<const char*, float C::*> parts[] = {
        {"Red", &C::r}, {"Green", &C::g}, {"Blue", &C::b}, {"Alpha", &C::a}};
    for (const auto& [name, part] : parts) {
        keys[prefix + name] = {setColor(value, part)};
        keys[prefix + "Variance" + name] = {setColor(variance, part)};
    }
}

const std::map<std::string, NumberKey>& numberKeys() {
    // Built on the first call and kept for the rest of the run, so the returned reference and
    // iterators into the map stay valid.
    static const std::map<std::string, NumberKey> keys = [] {
        using P = ParticleConfig;
        std::map<std::string, NumberKey> k = {
            {"maxParticles", {set(&P::maxParticles), 0, kMostParticles}},
            {"duration", {set(&P::duration)}},
            {"particleLifespan", {set(&P::life)}},
            {"particleLifespanVariance", {set(&P::lifeVariance)}},
            {"angle", {set(&P::angle)}},
            {"angleVariance", {set(&P::angleVariance)}},
            {"speed", {set(&P::speed)}},
            {"speedVariance", {set(&P::speedVariance)}},
            {"gravityx", {set(&P::gravityX)}},
            {"gravityy", {set(&P::gravityY)}},
            {"radialAcceleration", {set(&P::radialAccel)}},
            {"radialAccelVariance", {set(&P::radialAccelVariance)}},
            {"tangentialAcceleration", {set(&P::tangentialAccel)}},
            {"tangentialAccelVariance", {set(&P::tangentialAccelVariance)}},
            {"startParticleSize", {set(&P::startSize)}},
            {"startParticleSizeVariance", {set(&P::startSizeVariance)}},
            {"finishParticleSize", {set(&P::finishSize)}},
            {"finishParticleSizeVariance", {set(&P::finishSizeVariance)}},
            {"rotationStart", {set(&P::startSpin)}},
            {"rotationStartVariance", {set(&P::startSpinVariance)}},
            {"rotationEnd", {set(&P::endSpin)}},
            {"rotationEndVariance", {set(&P::endSpinVariance)}},
            {"sourcePositionVariancex", {set(&P::sourceVarianceX)}},
            {"sourcePositionVariancey", {set(&P::sourceVarianceY)}},
            {"emissionRate", {set(&P::emissionRate)}},
            {"emitterType", {set(&P::emitterType), 0, 1}},
        };
        addColorKeys(k, "startColor", &P::startColor, &P::startColorVariance);
        addColorKeys(k, "finishColor", &P::finishColor, &P::finishColorVariance);
        return k;
    }();
    return keys;
}

// Accepts the boolean elements as 1 and 0, and real, integer or string elements by their text. Any
// other element, such as a nested array, or a null node from a key without a value, gives false.
// The result in out counts only when this returns true.
bool readNumber(const pugi::xml_node& value, float& out) {
    const char* name = value.name();
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out = name[0] == 't' ? 1.f : 0.f;
        return true;
    }
    if (std::strcmp(name, "real") != 0 && std::strcmp(name, "integer") != 0 &&
        std::strcmp(name, "string") != 0)
        return false;
    const char* text = value.child_value();
    char* end = nullptr;
    out = std::strtof(text, &end);
    while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
    // The whole text must be one number: an empty string leaves end at the start, "12 px" stops at
    // the p, and "1e50" overflows to infinity, so all three are refused. Whitespace after the
    // number has been skipped by now.
    return end != text && end && *end == '\0' && std::isfinite(out);
}

}  // namespace

bool ParticleConfig::fromPlist(const std::string& xml, ParticleConfig& out, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error = std::string("not XML: ") + parsed.description();
        return false;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        error = "no <plist><dict>";
        return false;
    }
    ParticleConfig config;
    // A property list stores each value as the element right after its key, hence the step to the
    // next sibling. When a key occurs twice, the later value overwrites the earlier one.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        std::string name = key.child_value();
        pugi::xml_node value = key.next_sibling();
        if (name == "textureFileName") {
            config.textureFileName = value.child_value();
            continue;
        }
        auto setter = numberKeys().find(name);
        // Unknown keys are passed over before their value is parsed, so a value of any type under
        // them cannot make the whole description fail.
        if (setter == numberKeys().end()) continue;
        float number = 0;
        if (!readNumber(value, number)) {
            error = "'" + name + "' is not a number";
            return false;
        }
        // For example, a maxParticles of 10000 passes, while 10001 ends the read with
        // "'maxParticles' is outside 0 to 10000".
        if (!(number >= setter->second.low && number <= setter->second.high)) {
            char range[64];
            std::snprintf(range, sizeof range, "%g to %g", static_cast<double>(setter->second.low),
                          static_cast<double>(setter->second.high));
            error = "'" + name + "' is outside " + range;
            return false;
        }
        setter->second.set(config, number);
    }
    out = config;
    return true;
}

}  // namespace engine::ui
