#pragma once
// The ball carousel's rules, free of the scene: one place per 45 degrees of the turntable, one step
// for each 40 units a drag covers (on a 320-unit-wide screen), the shortest way round to the
// target angle, and the selected marker's hysteresis.

namespace pinrova::store {

inline constexpr int kCarouselPlaces = 8;
inline constexpr float kCarouselStepDegrees = 45.0f;
inline constexpr float kCarouselStepUnits = 40.0f;
// The marker hides above the first speed and shows again only below the second, so it does not
// flicker while the turntable slows down through one threshold.
inline constexpr float kMarkerHideSpeed = 3.1f;
inline constexpr float kMarkerShowSpeed = 3.0f;

// +1 for a drag of more than 40 units to the right, -1 for more than 40 to the left, else 0.
int carouselDragStep(float dragUnits);

// Place `place` moved by `step`, wrapping 8 to 0 and -1 to 7.
int wrapCarouselPlace(int place, int step);

// The signed angle in (-180, 180] that turns `currentDegrees` onto `targetDegrees` the short way;
// the target itself may lie any number of turns away.
float shortestTurnDegrees(float currentDegrees, float targetDegrees);

// Whether the marker is shown after this frame, given whether it was and the turntable's speed.
bool carouselMarkerShown(bool shown, float speedDegreesPerSecond);

}  // namespace pinrova::store
