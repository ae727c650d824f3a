/*
 * Gives the engine its small value types: points, sizes and rectangles in floats, and colours in
 * bytes. A Rect stores only its origin and size, and its edges and middles are computed on
 * request, so moving the origin moves them all. Comparisons go member by member and are exact. The
 * heavier functions and the named colours are defined in Geometry.cpp.
 */
#pragma once

#include <cstdint>

namespace engine {

// Design points, origin bottom left, y up.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked: with IEEE floats, 1 / 0 gives infinity and 0 / 0 gives NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    Vec2& operator/=(float s) { return *this = *this / s; }
    // Exact float comparison: points reached by different sums can differ in the last bit and so
    // be unequal.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const;
    // Skips the square root, which is enough for comparing lengths: (3, 4) gives 25 here and 5
    // from length().
    float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    float getDistance(Vec2 o) const { return distance(o); }
    float getLength() const { return length(); }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr Size operator+(Size o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(Size o) const { return {width - o.width, height - o.height}; }
    constexpr bool operator==(const Size&) const = default;
};

// The size is never normalised. With x 20 and width -10 the minimum is 20 and the maximum 10, so
// containsPoint() is false for every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }

    // Edges count as inside, so a tap on the border of a card hits it.
    bool containsPoint(Vec2 p) const;
    // Rectangles that share only an edge still intersect, like points on the edge are inside.
    bool intersectsRect(const Rect& o) const;
    // The smallest rectangle holding both.
    Rect unionWithRect(const Rect& o) const;
    constexpr bool equals(const Rect& o) const { return *this == o; }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr bool operator==(const Color3B&) const = default;

    // Only declared here: a class is incomplete inside its own body, so it cannot hold constexpr
    // objects of its own type.
    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B GRAY;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
    static const Color3B YELLOW;
};

struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t pr, std::uint8_t pg, std::uint8_t pb, std::uint8_t pa)
        : r(pr), g(pg), b(pb), a(pa) {}
    constexpr Color4B(Color3B c, std::uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}

    constexpr bool operator==(const Color4B&) const = default;

    static const Color4B WHITE;
    static const Color4B BLACK;
};

}  // namespace engine
