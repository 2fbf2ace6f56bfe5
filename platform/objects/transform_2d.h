#pragma once

#include <cmath>

#include "platform/objects/vector.h"

namespace platform {

// A 2D affine map: a linear part (the columns (a, b) and (c, d)) and a translation, so that a point p goes
// to (a p.x + c p.y + tx, b p.x + d p.y + ty). An object's local one is its rotation times its scale, then
// its position; world ones are the parents' composed down the tree.
//
// A map whose linear part is the identity applies as a plain addition, so scenes without scale or rotation
// get exactly the positions they had before objects could turn.
struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;
    bool linearIsIdentity = true;

    // Scale first, then rotation (degrees, counter-clockwise), then the position.
    static Affine2D Local(Vector2 position, Vector2 scale, float rotationDegrees) {
        Affine2D map;
        map.tx = position.x;
        map.ty = position.y;
        if (scale.x == 1.0f && scale.y == 1.0f && rotationDegrees == 0.0f) {
            return map;
        }
        const float radians = rotationDegrees * (3.14159265358979323846f / 180.0f);
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        map.a = cosine * scale.x;
        map.b = sine * scale.x;
        map.c = -sine * scale.y;
        map.d = cosine * scale.y;
        map.linearIsIdentity = false;
        return map;
    }

    Vector2 Linear(Vector2 v) const {
        return linearIsIdentity ? v : Vector2{a * v.x + c * v.y, b * v.x + d * v.y};
    }
    Vector2 Apply(Vector2 p) const {
        const Vector2 turned = Linear(p);
        return {turned.x + tx, turned.y + ty};
    }
    Vector2 Translation() const { return {tx, ty}; }

    // This map after `inner`: (this * inner)(p) = this(inner(p)).
    Affine2D Then(const Affine2D& inner) const {
        Affine2D out;
        const Vector2 moved = Apply(inner.Translation());
        out.tx = moved.x;
        out.ty = moved.y;
        if (linearIsIdentity && inner.linearIsIdentity) {
            return out;
        }
        if (linearIsIdentity) {
            out.a = inner.a, out.b = inner.b, out.c = inner.c, out.d = inner.d;
        } else if (inner.linearIsIdentity) {
            out.a = a, out.b = b, out.c = c, out.d = d;
        } else {
            out.a = a * inner.a + c * inner.b;
            out.b = b * inner.a + d * inner.b;
            out.c = a * inner.c + c * inner.d;
            out.d = b * inner.c + d * inner.d;
        }
        out.linearIsIdentity = false;
        return out;
    }

    float Determinant() const { return linearIsIdentity ? 1.0f : a * d - b * c; }

    // The point that maps to `p`; a map that flattens everything (a zero scale) sends every point to its
    // translation's own origin, so nothing is hit rather than everything.
    bool Invert(Vector2 p, Vector2& local) const {
        const Vector2 shifted{p.x - tx, p.y - ty};
        if (linearIsIdentity) {
            local = shifted;
            return true;
        }
        const float det = Determinant();
        if (!(std::abs(det) > 1e-12f)) {
            return false;
        }
        local = {(d * shifted.x - c * shifted.y) / det, (-b * shifted.x + a * shifted.y) / det};
        return true;
    }

    // The rotation (degrees) of the x axis and the lengths the axes are stretched to: what a picture that
    // cannot shear (a UI rectangle) takes from a map that might.
    float RotationDegrees() const {
        return linearIsIdentity ? 0.0f : std::atan2(b, a) * (180.0f / 3.14159265358979323846f);
    }
    Vector2 AxisScale() const {
        return linearIsIdentity ? Vector2{1.0f, 1.0f} : Vector2{std::hypot(a, b), std::hypot(c, d)};
    }
};

}  // namespace platform
