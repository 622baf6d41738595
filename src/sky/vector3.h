// Cartesian vectors and rotations of the true sky. A Vector3 is three doubles whose unit the
// name of each field or variable says (AU, AU per day, light-seconds, or none for a direction);
// a Rotation is a 3 x 3 matrix that turns a vector from one frame into another.
#pragma once

#include <array>
#include <cmath>

namespace nokturn::sky {

using Vector3 = std::array<double, 3>;

struct Rotation {
  double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

inline double Dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double Length(const Vector3& a) { return std::sqrt(Dot(a, a)); }
inline Vector3 Plus(const Vector3& a, const Vector3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vector3 Minus(const Vector3& a, const Vector3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vector3 Scaled(const Vector3& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
inline Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline Vector3 Turned(const Rotation& r, const Vector3& v) {
  return {r.m[0][0] * v[0] + r.m[0][1] * v[1] + r.m[0][2] * v[2],
          r.m[1][0] * v[0] + r.m[1][1] * v[1] + r.m[1][2] * v[2],
          r.m[2][0] * v[0] + r.m[2][1] * v[1] + r.m[2][2] * v[2]};
}
// The angle between two directions in radians, 0 to pi, exact also for nearly equal directions.
inline double AngleBetween(const Vector3& a, const Vector3& b) { return std::atan2(Length(Cross(a, b)), Dot(a, b)); }

}  // namespace nokturn::sky
