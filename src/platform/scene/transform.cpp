/*
 * Keeps a tree of local poses and derives world poses from it on demand. Position, rotation and
 * scale are stored relative to the parent; world getters walk up the parent chain, and world
 * setters convert back to local values first. Changes to the pose end in touched, which passes the
 * news to all descendants. Objects without a parent are listed in their scene's roots_, so
 * reparenting and reordering must keep that list and children_ in step.
 */
#include "platform/scene/transform.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pinrova {

// Read from the right: a vector is turned about z first, then x, then y. eulerDegreesFromQuat
// depends on this order.
glm::quat quatFromEulerDegrees(glm::vec3 degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

// x comes out between -90 and 90 before wrapping, so angles may return as another triple for the
// same rotation: (100, 0, 0) reads back as about (80, 180, 180).
glm::vec3 eulerDegreesFromQuat(glm::quat q) {
  // Inverse of R = Ry * Rx * Rz, read off the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // atan2 keeps x exact near +-90 degrees, where asin loses digits.
  const float cosX = std::hypot(m[2][0], m[2][2]);
  float x = std::atan2(-m[2][1], cosX);
  float y = 0;
  float z = 0;
  if (cosX > 1e-4f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the z turn into y.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  // Maps to 0 up to but not including 360, so -30 becomes 330. The last test is needed because a
  // tiny negative angle plus 360 rounds to exactly 360 in float.
  auto wrap = [](float radians) {
    float d = glm::degrees(radians);
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

// Descendants are included because their world pose depends on this one even though their local
// values did not change.
void Transform::touched() {
  ++changeCount_;
  onPoseChanged();
  for (Transform* child : children_) child->touched();
}

void Transform::setLocalPosition(glm::vec3 position) {
  localPosition_ = position;
  touched();
}

void Transform::setLocalRotation(glm::quat rotation) {
  localRotation_ = glm::normalize(rotation);
  touched();
}

void Transform::setLocalScale(glm::vec3 scale) {
  localScale_ = scale;
  touched();
}

glm::vec3 Transform::localEulerAngles() const { return eulerDegreesFromQuat(localRotation_); }

void Transform::setLocalEulerAngles(glm::vec3 degrees) { setLocalRotation(quatFromEulerDegrees(degrees)); }

// Scale is applied first, then rotation, then translation. Nothing is cached, so the cost grows
// with depth.
glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Needs a non-zero scale on every axis up the chain; otherwise the matrix has no inverse.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// Its own rotation and scale do not move its origin, so the parent's matrix is enough. Under an
// unrotated parent at x = 10 with scale 2, local x = 3 gives 16.
glm::vec3 Transform::position() const {
  return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::setPosition(glm::vec3 worldPosition) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(worldPosition) : worldPosition);
}

glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::setRotation(glm::quat worldRotation) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
}

glm::vec3 Transform::eulerAngles() const { return eulerDegreesFromQuat(rotation()); }

void Transform::setEulerAngles(glm::vec3 worldDegrees) { setRotation(quatFromEulerDegrees(worldDegrees)); }

// Multiplying on the right turns about the object's own axes, not the parent's.
void Transform::rotate(glm::vec3 degrees) { setLocalRotation(localRotation_ * quatFromEulerDegrees(degrees)); }

glm::vec3 Transform::transformPoint(glm::vec3 localPoint) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(localPoint, 1.0f));
}

// Uses rotation alone, so scale and position have no effect and the length is kept.
glm::vec3 Transform::transformDirection(glm::vec3 localDirection) const { return rotation() * localDirection; }

glm::vec3 Transform::inverseTransformPoint(glm::vec3 worldPoint) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(worldPoint, 1.0f));
}

glm::vec3 Transform::up() const { return transformDirection({0, 1, 0}); }
glm::vec3 Transform::forward() const { return transformDirection({0, 0, 1}); }
glm::vec3 Transform::right() const { return transformDirection({1, 0, 0}); }

void Transform::setParent(Transform* newParent, bool keepWorldPose) {
  if (newParent == parent_ || newParent == this) return;
  // Parenting under a descendant would make the recursive walks in touched and localToWorldMatrix
  // endless.
  for (Transform* p = newParent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // The world pose must be read before the links change, since both calls go through parent_.
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  Scene& scene = gameObject().scene();
  if (parent_) std::erase(parent_->children_, this);
  else std::erase(scene.roots_, &gameObject());
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  else scene.roots_.push_back(&gameObject());
  // Fields are written directly so that touched runs once, below. Local scale is not adjusted, so
  // the world size can change under a scaled parent.
  if (keepWorldPose) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(worldPosition) : worldPosition;
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation;
  }
  touched();
  scene.markLayoutDirty();
  gameObject().refreshActiveInHierarchy();
  gameObject().refreshLiveInHierarchy();
}

// Each path part matches the first direct child with that name, so "Arm/Hand" looks only at
// children of Arm. A missing part or an empty path gives null.
Transform* Transform::find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->gameObject().name() == part) {
        next = child;
        break;
      }
    }
    current = next;
  }
  return const_cast<Transform*>(current == this ? nullptr : current);
}

int Transform::siblingIndex() const {
  if (!parent_) {
    const auto& roots = gameObject().scene().roots();
    return static_cast<int>(std::find(roots.begin(), roots.end(), &gameObject()) - roots.begin());
  }
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// Only the order changes, not the pose, so layout is marked dirty without calling touched.
void Transform::setAsLastSibling() {
  if (parent_) {
    std::erase(parent_->children_, this);
    parent_->children_.push_back(this);
  } else {
    auto& roots = gameObject().scene().roots_;
    std::erase(roots, &gameObject());
    roots.push_back(&gameObject());
  }
  gameObject().scene().markLayoutDirty();
}

}  // namespace pinrova
