/*
 * Checks the four particle property lists, numbered 0 to 3, as plain data without drawing
 * anything. readDict flattens a file into a map from key to element name and text; one test then
 * checks that the numbers describe a short burst, the other that the start colours differ. Both
 * look at the error string before the map, because a file that fails to load also yields an empty
 * map.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "ResourceNames.h"

namespace {

// Reads the top-level dictionary of a property list into key -> (type, text).
std::map<std::string, std::pair<std::string, std::string>> readDict(const std::string& path,
                                                                    std::string& error) {
    std::map<std::string, std::pair<std::string, std::string>> out;
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_file(path.c_str());
    // pugixml reports a missing or malformed file through this result and does not throw, so the
    // reason is handed on in error.
    if (!result) {
        error = result.description();
        return out;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    // Asking an empty node for a child gives another empty node, so this one test covers a missing
    // plist as well as a missing dict. The loop below then runs zero times.
    if (!dict) error = "no <plist><dict>";
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        // Keys and values are siblings in turn: <key>speed</key><real>180</real> becomes
        // out["speed"] = {"real", "180"}. The default parse drops comments and blank text, so the
        // next sibling is the value element. A repeated key keeps its last value.
        pugi::xml_node value = key.next_sibling();
        out[key.text().get()] = {value.name(), value.text().get()};
    }
    return out;
}

TEST(Particles, FoundationEffectsAreFiniteBurstsWithTheClassicKeys) {
    const char* numeric[] = {"maxParticles",
                             "duration",
                             "particleLifespan",
                             "particleLifespanVariance",
                             "angle",
                             "angleVariance",
                             "speed",
                             "speedVariance",
                             "gravityx",
                             "gravityy",
                             "startParticleSize",
                             "finishParticleSize",
                             "startColorRed",
                             "startColorGreen",
                             "startColorBlue",
                             "startColorAlpha",
                             "startColorVarianceRed",
                             "startColorVarianceGreen",
                             "startColorVarianceBlue",
                             "startColorVarianceAlpha",
                             "finishColorRed",
                             "finishColorGreen",
                             "finishColorBlue",
                             "finishColorAlpha",
                             "emitterType",
                             "sourcePositionVariancex",
                             "sourcePositionVariancey",
                             "blendFuncSource",
                             "blendFuncDestination"};
    for (int suit = 0; suit < 4; ++suit) {
        std::string name = "particle/" + std::to_string(suit) + "_effect.plist";
        SCOPED_TRACE(name);
        std::string error;
        auto dict = readDict(resourcePath(name), error);
        ASSERT_TRUE(error.empty()) << error;
        for (const char* key : numeric) {
            // Must come before dict[key], which would quietly add an empty entry for a missing
            // key.
            ASSERT_TRUE(dict.count(key)) << "missing " << key;
            const auto& [type, text] = dict[key];
            EXPECT_TRUE(type == "real" || type == "integer") << key << " is " << type;
            // stod throws on text that is no number, which also fails the test, but it accepts
            // "nan" and "inf"; the next check catches those.
            double v = std::stod(text);
            EXPECT_TRUE(std::isfinite(v)) << key;
        }
        // A burst: it ends by itself (a duration of -1 would emit forever) and every
        // particle is gone shortly after.
        double duration = std::stod(dict["duration"].second);
        EXPECT_GT(duration, 0);
        EXPECT_LE(duration, 1.0);
        // The longest a particle can live, counted from the last moment of emission: a duration of
        // 0.5 with a lifespan of 0.8 and a variance of 0.3 ends at 1.6, within the limit of 2.
        double life = std::stod(dict["particleLifespan"].second) +
                      std::stod(dict["particleLifespanVariance"].second);
        EXPECT_LE(duration + life, 2.0);
        EXPECT_EQ(std::stoi(dict["emitterType"].second), 0);
        EXPECT_GT(std::stoi(dict["maxParticles"].second), 0);
        // Colour channels are fractions, so a byte value such as 255 fails here.
        for (const char* colour : {"startColorRed", "startColorGreen", "startColorBlue",
                                   "startColorAlpha", "finishColorAlpha"}) {
            double v = std::stod(dict[colour].second);
            EXPECT_GE(v, 0.0) << colour;
            EXPECT_LE(v, 1.0) << colour;
        }
        ASSERT_TRUE(dict.count("textureFileName"));
        // The texture name is resolved against res/, not against the folder of the property list.
        EXPECT_TRUE(std::filesystem::exists(resourcePath(dict["textureFileName"].second)))
            << dict["textureFileName"].second;
    }
}

TEST(Particles, EachSuitHasItsOwnColour) {
    std::map<std::string, int> seen;
    for (int suit = 0; suit < 4; ++suit) {
        std::string error;
        auto dict =
            readDict(resourcePath("particle/" + std::to_string(suit) + "_effect.plist"), error);
        ASSERT_TRUE(error.empty()) << error;
        // The three channel texts joined form the key, so two suits with the same colour share an
        // entry and the map ends with fewer than four.
        seen[dict["startColorRed"].second + dict["startColorGreen"].second +
             dict["startColorBlue"].second]++;
    }
    EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
