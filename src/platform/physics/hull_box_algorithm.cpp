#include "platform/physics/hull_box_algorithm.hpp"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <cmath>
#include <span>

#include "platform/physics/bullet_shape.hpp"

namespace pinrova {

namespace {

// The face of the box a point (in the box's frame) lies on or in, when it is over a face rather
// than past an edge: its axis, the side (+1 or -1) and the point's height above it (negative
// inside). False past an edge or a corner.
bool faceUnder(const btVector3& point, const btVector3& halfExtents, int& outAxis, btScalar& outSide,
               btScalar& outHeight) {
  int outside = 0;
  outHeight = -BT_LARGE_FLOAT;
  for (int axis = 0; axis < 3; ++axis) {
    const btScalar height = std::abs(point[axis]) - halfExtents[axis];
    if (height > 0.0f) ++outside;
    if (height > outHeight) {
      outHeight = height;
      outAxis = axis;
    }
  }
  outSide = point[outAxis] < 0.0f ? -1.0f : 1.0f;
  return outside <= 1;
}

}  // namespace

// A manifold holds four points: the deepest, the one farthest from it, and the two farthest to
// either side of the line between them span the patch the bodies touch in.
std::span<const HullBoxAlgorithm::Contact* const> HullBoxAlgorithm::spreadOut(const std::vector<Contact>& contacts,
                                                                               std::array<const Contact*, 4>& chosen) {
  if (contacts.empty()) return {};
  const Contact* deepest = &contacts.front();
  for (const Contact& c : contacts) {
    if (c.distance < deepest->distance) deepest = &c;
  }
  const Contact* farthest = deepest;
  for (const Contact& c : contacts) {
    if (c.pointOnBox.distance2(deepest->pointOnBox) > farthest->pointOnBox.distance2(deepest->pointOnBox)) farthest = &c;
  }
  std::size_t count = 0;
  chosen[count++] = deepest;
  if (farthest == deepest) return {chosen.data(), count};
  chosen[count++] = farthest;
  // Sides of the line, measured in the contact plane.
  const btVector3 along = farthest->pointOnBox - deepest->pointOnBox;
  const btVector3 across = deepest->normalOutOfBox.cross(along);
  const Contact* left = nullptr;
  const Contact* right = nullptr;
  btScalar mostLeft = 0.0f, mostRight = 0.0f;
  for (const Contact& c : contacts) {
    const btScalar side = across.dot(c.pointOnBox - deepest->pointOnBox);
    if (side > mostLeft) {
      mostLeft = side;
      left = &c;
    } else if (side < mostRight) {
      mostRight = side;
      right = &c;
    }
  }
  if (left) chosen[count++] = left;
  if (right) chosen[count++] = right;
  return {chosen.data(), count};
}

HullBoxAlgorithm::HullBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                   const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                   bool boxFirst)
    : btActivatingCollisionAlgorithm(info, body0, body1), manifold_(info.m_manifold), boxFirst_(boxFirst) {}

HullBoxAlgorithm::~HullBoxAlgorithm() {
  if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void HullBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
  if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
}

btCollisionAlgorithm* HullBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                             const btCollisionObjectWrapper* body0,
                                                                             const btCollisionObjectWrapper* body1) {
  void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(HullBoxAlgorithm));
  return new (memory) HullBoxAlgorithm(info, body0, body1, boxFirst);
}

void HullBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                        const btDispatcherInfo& /*info*/, btManifoldResult* result) {
  if (!manifold_) {
    manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
    ownManifold_ = true;
  }
  result->setPersistentManifold(manifold_);

  const btCollisionObjectWrapper* hullSide = boxFirst_ ? body1 : body0;
  const btCollisionObjectWrapper* boxSide = boxFirst_ ? body0 : body1;
  const auto& hull = *static_cast<const HullShape*>(hullSide->getCollisionShape());
  const auto& box = *static_cast<const btBoxShape*>(boxSide->getCollisionShape());
  const btTransform& hullPose = hullSide->getWorldTransform();
  const btTransform& boxPose = boxSide->getWorldTransform();
  const btVector3 halfExtents = box.getHalfExtentsWithMargin();
  const btScalar hullMargin = hull.getMargin();
  // Points a little apart are kept too, as Bullet's own algorithms do: they warm the solver up.
  const btScalar reach = manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;

  // One list for every pair of the world's thread: a pair's first touch then finds the memory there.
  static thread_local std::vector<Contact> contacts;
  contacts.clear();
  // Room for every corner of both from the first touch: a pin falling flat on a box later in a
  // roll then finds it.
  contacts.reserve(static_cast<std::size_t>(hull.getNumPoints()) + 8);
  const auto add = [&](const btVector3& normalOutOfBox, const btVector3& pointOnBox, const btVector3& pointOnHull,
                       btScalar distance) { contacts.push_back({normalOutOfBox, pointOnBox, pointOnHull, distance}); };

  // The hull's corners on the box's faces. A corner can only touch when it is within reach of the
  // box along every axis: the axis the hull stands out of the box furthest along turns most of
  // them away at a third of the cost of placing them.
  const btTransform hullInBox = boxPose.inverseTimes(hullPose);
  const btMatrix3x3& rows = hullInBox.getBasis();
  const btVector3& shift = hullInBox.getOrigin();
  btVector3 hullMin, hullMax;
  hull.getAabb(btTransform::getIdentity(), hullMin, hullMax);
  const btVector3 centre = hullInBox((hullMin + hullMax) * 0.5f);
  const btVector3 extent = rows.absolute() * ((hullMax - hullMin) * 0.5f);
  int first = 0;
  btScalar standOut = -BT_LARGE_FLOAT;
  for (int axis = 0; axis < 3; ++axis) {
    const btScalar out = std::abs(centre[axis]) + extent[axis] - halfExtents[axis];
    if (out > standOut) {
      standOut = out;
      first = axis;
    }
  }
  const btScalar firstLimit = halfExtents[first] + hullMargin + reach;
  const btVector3* points = hull.getUnscaledPoints();
  for (int i = 0; i < hull.getNumPoints(); ++i) {
    if (std::abs(rows[first].dot(points[i]) + shift[first]) > firstLimit) continue;
    const btVector3 corner = hullInBox(points[i]);
    int axis = 0;
    btScalar side = 1.0f, height = 0.0f;
    if (!faceUnder(corner, halfExtents, axis, side, height)) continue;
    const btScalar distance = height - hullMargin;
    if (distance > reach) continue;
    btVector3 localNormal(0.0f, 0.0f, 0.0f);
    localNormal[axis] = side;
    btVector3 onFace = corner;
    onFace[axis] = side * halfExtents[axis];
    const btVector3 normal = boxPose.getBasis() * localNormal;
    add(normal, boxPose(onFace), boxPose(corner) - normal * hullMargin, distance);
  }

  // The box's corners in the hull's faces (only a small box, or the end of a long one, has any).
  const btTransform boxInHull = hullPose.inverseTimes(boxPose);
  for (int i = 0; i < 8; ++i) {
    const btVector3 local((i & 1) ? halfExtents.x() : -halfExtents.x(), (i & 2) ? halfExtents.y() : -halfExtents.y(),
                          (i & 4) ? halfExtents.z() : -halfExtents.z());
    const btVector3 corner = boxInHull(local);
    if (corner.x() < hullMin.x() || corner.y() < hullMin.y() || corner.z() < hullMin.z() || corner.x() > hullMax.x() ||
        corner.y() > hullMax.y() || corner.z() > hullMax.z()) {
      continue;
    }
    // The face it is least deep under is the way out.
    const HullShape::Plane* nearest = nullptr;
    btScalar height = -BT_LARGE_FLOAT;
    for (const HullShape::Plane& plane : hull.planes) {
      const btScalar h = plane.normal.dot(corner) - plane.offset;
      if (h > height) {
        height = h;
        nearest = &plane;
      }
    }
    const btScalar distance = height - hullMargin;
    if (nearest == nullptr || distance > reach) continue;
    const btVector3 outOfHull = hullPose.getBasis() * nearest->normal;
    const btVector3 onBox = boxPose(local);
    add(-outOfHull, onBox, onBox - outOfHull * distance, distance);
  }

  // Bullet wants the normal on body1 pointing towards body0, and the point on body1.
  for (const Contact* contact : spreadOut(contacts, chosen_)) {
    if (boxFirst_) {
      result->addContactPoint(-contact->normalOutOfBox, contact->pointOnHull, contact->distance);
    } else {
      result->addContactPoint(contact->normalOutOfBox, contact->pointOnBox, contact->distance);
    }
  }
  if (ownManifold_) result->refreshContactPoints();
}

}  // namespace pinrova
