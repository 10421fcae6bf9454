#pragma once
// Position, rotation and scale of an object, relative to its parent. Euler angles are in degrees,
// applied z, then x, then y, the convention the game's tuned angles were written in.

#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/component.hpp"

namespace pinrova {

class Transform : public Component {
 public:
  Transform() = default;

  glm::vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(glm::vec3 position);
  glm::quat localRotation() const { return localRotation_; }
  void setLocalRotation(glm::quat rotation);
  glm::vec3 localScale() const { return localScale_; }
  void setLocalScale(glm::vec3 scale);
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 position() const;
  void setPosition(glm::vec3 worldPosition);
  glm::quat rotation() const;
  void setRotation(glm::quat worldRotation);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(glm::vec3 worldDegrees);
  // Rotates by the given Euler angles (degrees) about the object's own axes.
  void rotate(glm::vec3 degrees);

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 transformPoint(glm::vec3 localPoint) const;
  glm::vec3 transformDirection(glm::vec3 localDirection) const;  // rotation only
  glm::vec3 inverseTransformPoint(glm::vec3 worldPoint) const;
  glm::vec3 up() const;
  glm::vec3 forward() const;  // +z
  glm::vec3 right() const;

  Transform* parent() const { return parent_; }
  // Moves this object under `newParent` (null: to the scene root), keeping its world pose when asked.
  void setParent(Transform* newParent, bool keepWorldPose = true);
  const std::vector<Transform*>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  Transform* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  // A descendant by relative path ("a/b"), inactive objects included. Null when absent.
  Transform* find(std::string_view path) const;
  int siblingIndex() const;
  void setAsLastSibling();

  // Bumped whenever this transform's local pose changes; physics uses it to notice teleports.
  std::uint64_t changeCount() const { return changeCount_; }

 protected:
  virtual void onPoseChanged() {}

 private:
  friend class Scene;
  friend class GameObject;
  void touched();

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint64_t changeCount_ = 0;
};

// Euler angles (degrees, z then x then y) to a rotation, and back (each angle in [0, 360)).
glm::quat quatFromEulerDegrees(glm::vec3 degrees);
glm::vec3 eulerDegreesFromQuat(glm::quat rotation);

}  // namespace pinrova
