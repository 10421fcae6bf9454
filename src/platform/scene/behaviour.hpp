#pragma once
// The base of every behaviour script. The engine calls, in this order for one script:
//   onCreated  – once, when its object is first live (after the whole scene or template exists)
//   onShown    – each time it becomes live (object active in the hierarchy and script enabled)
//   onFirstFrame – once, before its first onFixedUpdate or onUpdate
//   onFixedUpdate – every physics step (0.02 s of game time), before the world steps
//   onTriggerEnter / onTriggerExit / onCollisionEnter – after the world step that produced them
//   onUpdate   – every rendered frame
//   onHidden   – each time it stops being live;  onDestroyed – once, at the end of the frame it was destroyed in
// Deferred named calls and routines below are keyed by this script's id, so they die with it.

#include <string>
#include <string_view>

#include "platform/scene/component.hpp"
#include "platform/time/routine.hpp"
#include "platform/time/scheduler.hpp"

namespace pinrova {

class Collider;
struct Collision;

class Behaviour : public Component {
 public:
  virtual void onFirstFrame() {}
  virtual void onUpdate() {}
  virtual void onFixedUpdate() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}

  // Calls this script's own no-argument method `method` after `delaySeconds` of game time.
  void invoke(std::string_view method, double delaySeconds);
  void invokeRepeating(std::string_view method, double firstDelaySeconds, double periodSeconds);
  void cancelInvoke(std::string_view method);
  void cancelInvoke();
  bool isInvoking(std::string_view method) const;
  bool isInvoking() const;

  // Starts a stepwise routine owned by this script; its first step runs before this returns.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  bool firstFrameDone() const { return firstFrameDone_; }

 private:
  friend class Engine;
  bool firstFrameDone_ = false;
};

}  // namespace pinrova
