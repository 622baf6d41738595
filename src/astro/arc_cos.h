// ArcCos: x in -1..1 -> the angle in radians, 0..pi, whose cosine is x (through the arc tangent).
#pragma once

namespace nokturn::astro {

double ArcCos(double x);

}  // namespace nokturn::astro
