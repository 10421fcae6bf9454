#pragma once
// Contact points between a convex hull and a box, found directly from their corners. Internal to
// the physics module.
//
// Bullet meets a hull and a box through GJK (and EPA once they overlap), which costs several
// microseconds a pair and a substep, and finds one point a call. A pin lying on the lane, or ten of
// them in the pit, pay that every substep for as long as they are awake. Here the hull's corners
// are taken into the box's frame and every corner on or in a face is a contact, the box's corners
// in the hull the same way, and the four that span the touching patch go to the manifold: a
// fraction of the cost, and a flat base or a lying pin gets its whole set at its first touch.
//
// What it leaves out: an edge of one crossing an edge of the other with no corner in. The hulls
// here (pins) meet large boxes (lane, gutters, pit, walls) face to face; where a pin rolls over a
// box's edge, the hull's next corners take over within a fraction of its corner spacing.

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btVector3.h>

#include <array>
#include <span>
#include <vector>

class btPersistentManifold;

namespace pinrova {

class HullBoxAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  HullBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                   const btCollisionObjectWrapper* body1, bool boxFirst);
  ~HullBoxAlgorithm() override;
  HullBoxAlgorithm(const HullBoxAlgorithm&) = delete;
  HullBoxAlgorithm& operator=(const HullBoxAlgorithm&) = delete;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1.0f;  // continuous collision is done for spheres only
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override;

  // Makes the algorithm for a (hull, box) pair, or a (box, hull) one with `boxFirst`.
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    explicit CreateFunc(bool inBoxFirst) : boxFirst(inBoxFirst) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
    bool boxFirst;
  };

 private:
  struct Contact {
    btVector3 normalOutOfBox;
    btVector3 pointOnBox;
    btVector3 pointOnHull;
    btScalar distance;  // negative when they overlap
  };
  // At most four of the contacts, spread over the touching patch.
  static std::span<const Contact* const> spreadOut(const std::vector<Contact>& contacts,
                                                   std::array<const Contact*, 4>& chosen);

  std::array<const Contact*, 4> chosen_{};
  btPersistentManifold* manifold_ = nullptr;
  bool ownManifold_ = false;
  bool boxFirst_ = false;
};

}  // namespace pinrova
