#pragma once
// The application instance the analytics and crash-report layers share, and their dependency
// check: both need the data folder (the event store and the crash reports live there), the event
// store open, and the crash handlers in place. A missing folder is made ("fixed") on the way.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pinrova {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};

// "Available", "UnavailableMissing", ...: the names the log shows.
std::string_view dependencyStatusName(DependencyStatus status);

// What the check finds, as a plain rule: no data folder is Missing, one that cannot be written
// is Permission, a store or handlers not in place is Other.
DependencyStatus dependencyStatusFor(const std::filesystem::path& dataFolder, bool eventStoreOpen,
                                     bool crashHandlersInstalled);

class SdkApp {
 public:
  // `eventStoreOpen` and `crashHandlersInstalled` are asked at each check.
  SdkApp(std::filesystem::path dataFolder, std::function<bool()> eventStoreOpen,
         std::function<bool()> crashHandlersInstalled);

  // The check runs off the frame's path; `onDone` runs in a later update() with the answer.
  void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone);
  void update();

  // "SdkApp [DEFAULT] (data folder ...)": the text form for the log.
  std::string text() const;
  const std::filesystem::path& dataFolder() const { return dataFolder_; }

 private:
  std::filesystem::path dataFolder_;
  std::function<bool()> eventStoreOpen_;
  std::function<bool()> crashHandlersInstalled_;
  std::vector<std::function<void(DependencyStatus)>> pending_;
};

}  // namespace pinrova
