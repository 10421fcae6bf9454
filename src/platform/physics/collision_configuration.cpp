#include "platform/physics/collision_configuration.hpp"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>

namespace pinrova {

namespace {
// Bullet sets aside room for 4,096 contact manifolds and pair algorithms up front (some 4 MB); a
// lane has a ball, ten pins and a few boxes, so a few hundred of each is plenty, and past the
// pools Bullet takes memory from the heap.
btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}
}  // namespace

CollisionConfiguration::CollisionConfiguration() : btDefaultCollisionConfiguration(poolSizes()) {}

btCollisionAlgorithmCreateFunc* CollisionConfiguration::getCollisionAlgorithmCreateFunc(int shapeType0,
                                                                                       int shapeType1) {
  if (shapeType0 == CONVEX_HULL_SHAPE_PROXYTYPE && shapeType1 == BOX_SHAPE_PROXYTYPE) return &hullThenBox_;
  if (shapeType0 == BOX_SHAPE_PROXYTYPE && shapeType1 == CONVEX_HULL_SHAPE_PROXYTYPE) return &boxThenHull_;
  return btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(shapeType0, shapeType1);
}

}  // namespace pinrova
