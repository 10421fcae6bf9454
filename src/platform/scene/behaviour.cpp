/*
 * Hands a script's deferred calls and routines to the scheduler found through its scene's
 * services, keyed by the script's instance id so that one script's entries stay apart from
 * another's. Each method looks the scheduler up afresh; when there is none, it logs an error and
 * does nothing more.
 */
#include "platform/scene/behaviour.hpp"

#include "platform/core/log.hpp"
#include "platform/scene/scene.hpp"
#include "platform/time/scheduler.hpp"

namespace pinrova {

namespace {
Scheduler* schedulerOf(const Behaviour& behaviour) {
  // The attached test must come first: services() goes through the owning object, which is null
  // until attachment, so a call from a script's constructor ends in the log line below.
  Scheduler* scheduler = behaviour.attached() ? behaviour.services().scheduler : nullptr;
  if (!scheduler) log::error("{}: no scheduler; deferred calls and routines are unavailable", behaviour.className());
  return scheduler;
}
}  // namespace

void Behaviour::invoke(std::string_view method, double delaySeconds) {
  if (Scheduler* s = schedulerOf(*this)) s->invoke(instanceId(), method, delaySeconds);
}

void Behaviour::invokeRepeating(std::string_view method, double firstDelaySeconds, double periodSeconds) {
  if (Scheduler* s = schedulerOf(*this)) s->invokeRepeating(instanceId(), method, firstDelaySeconds, periodSeconds);
}

void Behaviour::cancelInvoke(std::string_view method) {
  if (Scheduler* s = schedulerOf(*this)) s->cancelInvoke(instanceId(), method);
}

void Behaviour::cancelInvoke() {
  if (Scheduler* s = schedulerOf(*this)) s->cancelAllInvokes(instanceId());
}

bool Behaviour::isInvoking(std::string_view method) const {
  const Scheduler* s = schedulerOf(*this);
  return s && s->isInvoking(instanceId(), method);
}

bool Behaviour::isInvoking() const {
  const Scheduler* s = schedulerOf(*this);
  return s && s->isInvoking(instanceId());
}

RoutineId Behaviour::startRoutine(Routine routine) {
  Scheduler* s = schedulerOf(*this);
  // With no scheduler the routine is discarded and the caller gets a default-constructed id.
  return s ? s->startRoutine(instanceId(), std::move(routine)) : RoutineId{};
}

void Behaviour::stopRoutine(RoutineId id) {
  if (Scheduler* s = schedulerOf(*this)) s->stopRoutine(id);
}

void Behaviour::stopAllRoutines() {
  if (Scheduler* s = schedulerOf(*this)) s->stopAllRoutines(instanceId());
}

}  // namespace pinrova
