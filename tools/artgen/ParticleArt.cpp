/*
 * Produces one white spark image and four property lists, one per suit index, that refer to it.
 * Each list joins a fixed set of emitter settings with the start and finish colours looked up for
 * its suit. The image path is spelled out both in the list and where the image is saved, so the
 * two must change together.
 */
#include "ParticleArt.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "Output.h"
#include "Paint.h"

namespace {

struct Colour {
    double r, g, b;
};

// The burst takes the suit's colour; the black suits burst in gold and silver, which show
// on every table.
const Colour kStart[4] = {
    {1.0, 0.80, 0.30}, {1.0, 0.30, 0.26}, {1.0, 0.36, 0.48}, {0.92, 0.94, 1.0}};
// Indexed by suit in the same order as kStart, so an entry moved in one table must move in the
// other.
const Colour kFinish[4] = {
    {1.0, 0.55, 0.10}, {0.95, 0.62, 0.20}, {1.0, 0.70, 0.75}, {1.0, 0.82, 0.40}};

std::string real(double v) {
    // Fixed four decimals, so 0.8 becomes 0.8000 and -420 becomes -420.0000. Longer text would be
    // cut at 31 characters, far more than the values here need.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

}  // namespace

// suit indexes both colour tables unchecked, so it must be 0 to 3.
std::string ParticleArt::plist(int suit) {
    const Colour& s = kStart[suit];
    const Colour& f = kFinish[suit];
    // A vector of pairs keeps the entries in the order written here. Values are already text;
    // their property-list type is chosen later from the key.
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"angle", real(90)},
        {"angleVariance", real(180)},
        {"blendFuncDestination", "1"},
        {"blendFuncSource", "770"},
        {"duration", real(0.3)},
        {"emitterType", "0"},
        {"finishColorAlpha", real(0)},
        {"finishColorBlue", real(f.b)},
        {"finishColorGreen", real(f.g)},
        {"finishColorRed", real(f.r)},
        {"finishColorVarianceAlpha", real(0)},
        {"finishColorVarianceBlue", real(0.05)},
        {"finishColorVarianceGreen", real(0.05)},
        {"finishColorVarianceRed", real(0.05)},
        {"finishParticleSize", real(8)},
        {"finishParticleSizeVariance", real(4)},
        {"gravityx", real(0)},
        {"gravityy", real(-420)},
        {"maxParticles", "60"},
        {"particleLifespan", real(0.7)},
        {"particleLifespanVariance", real(0.25)},
        {"radialAccelVariance", real(0)},
        {"radialAcceleration", real(-80)},
        {"rotationEnd", real(180)},
        {"rotationEndVariance", real(90)},
        {"rotationStart", real(0)},
        {"rotationStartVariance", real(90)},
        {"sourcePositionVariancex", real(30)},
        {"sourcePositionVariancey", real(45)},
        {"sourcePositionx", real(0)},
        {"sourcePositiony", real(0)},
        {"speed", real(330)},
        {"speedVariance", real(120)},
        {"startColorAlpha", real(1)},
        {"startColorBlue", real(s.b)},
        {"startColorGreen", real(s.g)},
        {"startColorRed", real(s.r)},
        {"startColorVarianceAlpha", real(0)},
        {"startColorVarianceBlue", real(0.08)},
        {"startColorVarianceGreen", real(0.08)},
        {"startColorVarianceRed", real(0.08)},
        {"startParticleSize", real(46)},
        {"startParticleSizeVariance", real(16)},
        {"tangentialAccelVariance", real(60)},
        {"tangentialAcceleration", real(0)},
        {"textureFileName", "particle/spark.png"},
    };
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : keys) {
        // The type depends on the key name alone: the rfind test matches keys that start with
        // blendFunc, and anything not named here is tagged real. A new integer or string key must
        // be added to these tests.
        bool integer =
            key == "maxParticles" || key == "emitterType" || key.rfind("blendFunc", 0) == 0;
        bool text = key == "textureFileName";
        const char* tag = text ? "string" : integer ? "integer" : "real";
        // Values are inserted without XML escaping, so they must not contain characters such as an
        // ampersand or a less-than sign.
        xml += "    <key>" + key + "</key>\n    <" + tag + ">" + value + "</" + tag + ">\n";
    }
    xml += "</dict>\n</plist>\n";
    return xml;
}

void ParticleArt::spark(Output& out) {
    Canvas canvas(32, 32);
    cairo_t* cr = canvas.cr();
    // A white glow with a bright core and four short rays; the emitter tints it.
    cairo_arc(cr, 16, 16, 16, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(16, 16, 0, 16, 16, 16);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 0.2, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.25);
    // Alpha reaches zero exactly at the circle's radius of 16, so the glow has no visible rim.
    cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // Released only after the fill; the context keeps its own reference while the pattern is the
    // source.
    cairo_pattern_destroy(p);
    // Each pass draws a thin ellipse through the centre, which makes two opposite rays: horizontal
    // first, then vertical. Its half-width is 15 * 0.12 = 1.8.
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 16, 16);
        cairo_rotate(cr, i * M_PI / 2);
        cairo_scale(cr, 1, 0.12);
        cairo_arc(cr, 0, 0, 15, 0, 2 * M_PI);
        // The path keeps its squashed, rotated shape after the restore. The white source is set
        // afterwards because the restore would bring back the previous one.
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        cairo_fill(cr);
    }
    out.png("particle/spark.png", canvas);
}

void ParticleArt::write(Output& out) {
    spark(out);
    // Gives 0_effect.plist to 3_effect.plist, matching the four table entries.
    for (int suit = 0; suit < 4; ++suit)
        out.text("particle/" + std::to_string(suit) + "_effect.plist", plist(suit));
}
