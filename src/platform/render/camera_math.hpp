#pragma once
// Camera matrices as plain functions, so the planar-mirror maths is tested without a scene.
//
// Camera space follows the OpenGL convention: x right, y up, the camera looks down −z. A scene
// object's camera looks along its transform's +z, so worldToCamera flips z after the inverse pose.
// Clip space depth runs −1 (near) .. 1 (far).

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace pinrova {

// Perspective projection; `fieldOfViewDegrees` is vertical.
glm::mat4 perspectiveProjection(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
// Orthographic projection; `halfHeight` is half the view's height in world units.
glm::mat4 orthographicProjection(float halfHeight, float aspect, float nearPlane, float farPlane);

// The view matrix of a camera whose object has `localToWorld` as its pose (scale ignored).
glm::mat4 worldToCameraFromPose(const glm::mat4& localToWorld);

// `projection` with its near plane replaced by `clipPlane` (camera space, (n, d) with the kept
// side where n·p + d > 0), keeping the far plane as close to the original as the plane allows.
glm::mat4 obliqueProjection(const glm::mat4& projection, glm::vec4 clipPlane);

// The mirror matrix of the plane (a, b, c, d) with unit normal (a, b, c): reflects points through it.
glm::mat4 reflectionMatrix(glm::vec4 plane);

// A world-space plane through `point` with normal `normal`, moved `offset` along the normal, in
// the camera space of `worldToCamera`, facing `sideSign` (1 or −1).
glm::vec4 cameraSpacePlane(const glm::mat4& worldToCamera, glm::vec3 point, glm::vec3 normal, float offset,
                           float sideSign);

}  // namespace pinrova
