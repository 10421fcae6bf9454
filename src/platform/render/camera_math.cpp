#include "platform/render/camera_math.hpp"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace pinrova {

glm::mat4 perspectiveProjection(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
  return glm::perspective(glm::radians(fieldOfViewDegrees), aspect, nearPlane, farPlane);
}

glm::mat4 orthographicProjection(float halfHeight, float aspect, float nearPlane, float farPlane) {
  const float halfWidth = halfHeight * aspect;
  return glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
}

glm::mat4 worldToCameraFromPose(const glm::mat4& localToWorld) {
  // Strip scale so a scaled camera object does not squash the view.
  glm::mat4 pose(1.0f);
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 axis(localToWorld[i]);
    const float len = glm::length(axis);
    pose[i] = glm::vec4(len > 0.0f ? axis / len : axis, 0.0f);
  }
  pose[3] = localToWorld[3];
  const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  return flipZ * glm::inverse(pose);
}

glm::mat4 obliqueProjection(const glm::mat4& projection, glm::vec4 clipPlane) {
  // Lengyel's oblique near plane: take the clip-space corner opposite the plane, then replace the
  // third row so that the near plane becomes `clipPlane` while that corner stays on the far plane.
  const glm::mat4 inverse = glm::inverse(projection);
  const float sx = clipPlane.x > 0.0f ? 1.0f : clipPlane.x < 0.0f ? -1.0f : 0.0f;
  const float sy = clipPlane.y > 0.0f ? 1.0f : clipPlane.y < 0.0f ? -1.0f : 0.0f;
  const glm::vec4 corner = inverse * glm::vec4(sx, sy, 1.0f, 1.0f);
  const glm::vec4 scaled = clipPlane * (2.0f / glm::dot(clipPlane, corner));
  glm::mat4 result = projection;
  // glm is column-major: row r of the matrix is (m[0][r], m[1][r], m[2][r], m[3][r]).
  for (int c = 0; c < 4; ++c) result[c][2] = scaled[c] - projection[c][3];
  return result;
}

glm::mat4 reflectionMatrix(glm::vec4 plane) {
  const float a = plane.x, b = plane.y, c = plane.z, d = plane.w;
  glm::mat4 m(1.0f);
  // Written row by row into glm's columns: m[column][row].
  m[0][0] = 1.0f - 2.0f * a * a;
  m[1][0] = -2.0f * a * b;
  m[2][0] = -2.0f * a * c;
  m[3][0] = -2.0f * a * d;
  m[0][1] = -2.0f * a * b;
  m[1][1] = 1.0f - 2.0f * b * b;
  m[2][1] = -2.0f * b * c;
  m[3][1] = -2.0f * b * d;
  m[0][2] = -2.0f * a * c;
  m[1][2] = -2.0f * b * c;
  m[2][2] = 1.0f - 2.0f * c * c;
  m[3][2] = -2.0f * c * d;
  m[0][3] = 0.0f;
  m[1][3] = 0.0f;
  m[2][3] = 0.0f;
  m[3][3] = 1.0f;
  return m;
}

glm::vec4 cameraSpacePlane(const glm::mat4& worldToCamera, glm::vec3 point, glm::vec3 normal, float offset,
                           float sideSign) {
  const glm::vec3 offsetPoint = point + normal * offset;
  const glm::vec3 cp(worldToCamera * glm::vec4(offsetPoint, 1.0f));
  glm::vec3 cn(worldToCamera * glm::vec4(normal, 0.0f));
  const float len = glm::length(cn);
  cn = len > 0.00001f ? cn / len : glm::vec3(0.0f);
  cn *= sideSign;
  return {cn, -glm::dot(cp, cn)};
}

}  // namespace pinrova
