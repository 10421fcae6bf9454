/*
 * Opens a library through dlopen by trying candidate names until one loads, then resolves
 * functions from that handle. When none loads the handle stays null, and later lookups return null
 * without another log line.
 */
#include "platform/core/shared_library.hpp"

#include <dlfcn.h>

#include "platform/core/log.hpp"

namespace pinrova {

SharedLibrary::SharedLibrary(const char* purpose, std::initializer_list<const char*> fileNames) : purpose_(purpose) {
  std::string errors;
  for (const char* fileName : fileNames) {
    handle_ = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (handle_) return;
    // dlerror() hands over its message once, so it is read after each failed name.
    if (const char* why = ::dlerror()) errors += std::string(errors.empty() ? "" : "; ") + why;
  }
  log::error("{}: cannot open its library ({}); going on without it", purpose_, errors);
}

void* SharedLibrary::symbol(const char* name) {
  if (!handle_) return nullptr;
  ::dlerror();
  void* found = ::dlsym(handle_, name);
  if (!found && !reportedMissing_) {
    reportedMissing_ = true;
    log::error("{}: its library has no {}; going on without it", purpose_, name);
  }
  return found;
}

}  // namespace pinrova
