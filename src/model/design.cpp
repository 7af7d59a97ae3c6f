#include "model/design.h"

#include <algorithm>
#include <cmath>

namespace sig {

namespace {

double clampedValue(double value, double low, double high, double fallback)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

} // namespace

Design clampedDesign(const Design &design)
{
    Design out = design;
    if (out.points)
        out.points = clampedValue(*out.points, kMinPoints, kMaxPoints, 36.0);
    out.spacing = clampedValue(out.spacing, kMinSpacing, kMaxSpacing, 0.0);
    out.slant = clampedValue(out.slant, kMinSlant, kMaxSlant, 0.0);
    out.weight = clampedValue(out.weight, kMinWeight, kMaxWeight, 0.0);
    return out;
}

} // namespace sig
