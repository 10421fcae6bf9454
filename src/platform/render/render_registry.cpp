/*
 * Holds the process's single RenderRegistry, built on first use.
 */
#include "platform/render/render_registry.hpp"

namespace pinrova {

RenderRegistry& RenderRegistry::instance() {
  static RenderRegistry registry;
  return registry;
}

}  // namespace pinrova
