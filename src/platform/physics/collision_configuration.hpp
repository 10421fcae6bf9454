#pragma once
// Which collision algorithm meets which pair of shapes: Bullet's own choice, except that a convex
// hull meets a box through HullBoxAlgorithm. Internal to the physics module.

#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>

#include "platform/physics/hull_box_algorithm.hpp"

namespace pinrova {

class CollisionConfiguration : public btDefaultCollisionConfiguration {
 public:
  CollisionConfiguration();
  btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int shapeType0, int shapeType1) override;

 private:
  HullBoxAlgorithm::CreateFunc hullThenBox_{false};
  HullBoxAlgorithm::CreateFunc boxThenHull_{true};
};

}  // namespace pinrova
