#pragma once
// The pin's outline: radius against height, in inches, from the regulation figures (15 in tall,
// 2.031 in across the base, 4.766 in at the belly 4.5 in up, 1.797 in at the neck 10 in up,
// 2.547 in across the head). A smooth curve through the measured stations, closed at the top by
// an elliptical dome.

#include <vector>

namespace pinrova::gen {

inline constexpr float kPinHeightInches = 15.0f;

// Radius (inches) at height `inches` above the base, 0 at and above the top.
float pinRadiusInches(float inches);

// Heights (inches) to sample the outline at, closer together where it bends most; the first is
// 0 and the last the top.
std::vector<float> pinProfileStations(int count);

}  // namespace pinrova::gen
