/*
 * Answers whether the data folder, event store and crash handlers are ready, and delivers that
 * answer through queued callbacks. A request only adds its callback to pending_; the check itself
 * runs inside the next update, on the thread that calls it, and one result serves all the
 * callbacks waiting then.
 */
#include "platform/analytics/sdk_app.hpp"

#include <fmt/format.h>

#include <fstream>

namespace pinrova {

std::string_view dependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators.
  return "UnavailableOther";
}

// The order decides which problem is reported: a folder problem hides a closed store or absent
// handlers.
DependencyStatus dependencyStatusFor(const std::filesystem::path& dataFolder, bool eventStoreOpen,
                                     bool crashHandlersInstalled) {
  if (dataFolder.empty()) return DependencyStatus::UnavailableMissing;
  std::error_code ec;
  std::filesystem::create_directories(dataFolder, ec);
  // Tests the outcome instead of the error from creating the folder, so a path that names a
  // regular file also counts as missing.
  if (!std::filesystem::is_directory(dataFolder, ec)) return DependencyStatus::UnavailableMissing;
  const std::filesystem::path probe = dataFolder / ".sdk-write-check";
  {
    // Actually writing shows whether the folder takes files. The inner scope closes the stream
    // before the removal, since Windows does not normally delete an open file.
    std::ofstream out(probe, std::ios::trunc);
    if (!(out << "ok")) return DependencyStatus::UnavailablePermission;
  }
  std::filesystem::remove(probe, ec);
  if (!eventStoreOpen || !crashHandlersInstalled) return DependencyStatus::UnavailableOther;
  return DependencyStatus::Available;
}

SdkApp::SdkApp(std::filesystem::path dataFolder, std::function<bool()> eventStoreOpen,
               std::function<bool()> crashHandlersInstalled)
    : dataFolder_(std::move(dataFolder)),
      eventStoreOpen_(std::move(eventStoreOpen)),
      crashHandlersInstalled_(std::move(crashHandlersInstalled)) {}

void SdkApp::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) {
  // An empty callback is dropped, so it triggers no check.
  if (onDone) pending_.push_back(std::move(onDone));
}

void SdkApp::update() {
  if (pending_.empty()) return;
  // A query function that was not supplied counts as false and leads to UnavailableOther, provided
  // the folder passes.
  const DependencyStatus status = dependencyStatusFor(dataFolder_, eventStoreOpen_ && eventStoreOpen_(),
                                                      crashHandlersInstalled_ && crashHandlersInstalled_());
  // The queue is moved out before the calls, so a callback that asks for another check adds to
  // pending_ for the next update and does not disturb this loop.
  std::vector<std::function<void(DependencyStatus)>> due = std::move(pending_);
  pending_.clear();
  for (auto& onDone : due) onDone(status);
}

std::string SdkApp::text() const { return fmt::format("SdkApp [DEFAULT] (data folder {})", dataFolder_.string()); }

}  // namespace pinrova
