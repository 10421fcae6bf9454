#include "platform/physics/collision_configuration.hpp"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>

namespace pinrova {

btCollisionAlgorithmCreateFunc* CollisionConfiguration::getCollisionAlgorithmCreateFunc(int shapeType0,
                                                                                       int shapeType1) {
  if (shapeType0 == CONVEX_HULL_SHAPE_PROXYTYPE && shapeType1 == BOX_SHAPE_PROXYTYPE) return &hullThenBox_;
  if (shapeType0 == BOX_SHAPE_PROXYTYPE && shapeType1 == CONVEX_HULL_SHAPE_PROXYTYPE) return &boxThenHull_;
  return btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(shapeType0, shapeType1);
}

}  // namespace pinrova
