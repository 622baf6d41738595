/*
 * Takes the arc tangent of sine over cosine for |x| and mirrors the angle for negative x.
 */
#include "astro/arc_cos.h"

#include <cmath>

#include "astro/day_value.h"

namespace nokturn::astro {

double ArcCos(double x) {
  if (x == 0) return kPi / 2;
  const double a = std::atan(std::sqrt(1 - x * x) / std::abs(x));
  // For x = -0.5, a is about 1.047 and the result about 2.094.
  return x > 0 ? a : kPi - a;
}

}  // namespace nokturn::astro
