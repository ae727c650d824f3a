/*
 * Moves a node along a spline through its points: update asks pointAt for the place at progress t
 * and sets it as the position. pointAt picks the segment and its four control points, and cardinal
 * blends them.
 */
#include "engine/actions/CatmullRomTo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {

namespace {

// Hermite segment from p1 to p2 with tangents tau * (p2 - p0) and tau * (p3 - p1); tau 0.5
// is the Catmull-Rom spline.
Vec2 cardinal(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tau, float u) {
    float u2 = u * u;
    float u3 = u2 * u;
    float s = tau;
    float b0 = s * (-u3 + 2 * u2 - u);
    float b1 = s * (-u3 + u2) + (2 * u3 - 3 * u2 + 1);
    float b2 = s * (u3 - 2 * u2 + u) + (-2 * u3 + 3 * u2);
    float b3 = s * (u3 - u2);
    return p0 * b0 + p1 * b1 + p2 * b2 + p3 * b3;
}

}  // namespace

RefPtr<CatmullRomTo> CatmullRomTo::create(float duration, const std::vector<Vec2>& points) {
    if (points.empty()) return nullptr;
    return RefPtr<CatmullRomTo>(new CatmullRomTo(duration, points));
}

CatmullRomTo::CatmullRomTo(float duration, std::vector<Vec2> points)
    : ActionInterval(duration), points_(std::move(points)) {}

Vec2 CatmullRomTo::pointAt(float t) const {
    int n = static_cast<int>(points_.size());
    if (n == 1) return points_.front();
    if (t >= 1) return points_.back();
    if (t <= 0) return points_.front();
    float segments = static_cast<float>(n - 1);
    // With 5 points there are 4 segments: t = 0.6 gives 2.4, so p = 2 and u = 0.4, between points
    // 2 and 3. The min keeps p on the last segment should the product round up to n - 1.
    int p = std::min(static_cast<int>(t * segments), n - 2);
    float u = t * segments - static_cast<float>(p);
    // Repeats the first and last points as the missing neighbours of the end segments.
    auto at = [&](int i) { return points_[static_cast<std::size_t>(std::clamp(i, 0, n - 1))]; };
    return cardinal(at(p - 1), at(p), at(p + 1), at(p + 2), 0.5f, u);
}

void CatmullRomTo::update(float t) {
    if (Node* target = getTarget()) target->setPosition(pointAt(t));
}

RefPtr<Action> CatmullRomTo::clone() const {
    return create(getDuration(), points_);
}

RefPtr<Action> CatmullRomTo::reverse() const {
    std::vector<Vec2> reversed(points_.rbegin(), points_.rend());
    return create(getDuration(), reversed);
}

}  // namespace engine
