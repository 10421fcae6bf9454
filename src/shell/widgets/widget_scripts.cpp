/*
 * Runs the register function of each widget script, so one call makes them all known to the class
 * registry. A new widget needs both its include and its call here.
 */
#include "shell/widgets/widget_scripts.hpp"

#include "shell/widgets/blinking_text.hpp"
#include "shell/widgets/fps.hpp"
#include "shell/widgets/message_box_script.hpp"
#include "shell/widgets/panelcontroll.hpp"
#include "shell/widgets/particle_on_pause.hpp"
#include "shell/widgets/set_text_from_variable.hpp"
#include "shell/widgets/throw_hint.hpp"
#include "shell/widgets/toggle_on_enabled.hpp"
#include "shell/widgets/tooltip_script.hpp"
#include "shell/widgets/ui_anim_for_objects.hpp"
#include "shell/widgets/ui_animator.hpp"
#include "shell/widgets/ui_ping_pong_anim.hpp"

namespace pinrova {

// Has to run before any of these scripts is looked up by class name. The named-variable helpers
// are plain functions and need no entry.
void registerWidgetScripts() {
  registerUiAnimator();
  registerUiAnimForObjects();
  registerUiPingPongAnim();
  registerBlinkingText();
  registerTooltipScript();
  registerToggleOnEnabled();
  registerSetTextFromVariable();
  registerParticleOnPause();
  registerPanelcontroll();
  registerFps();
  registerMessageBoxScript();
  registerThrowHint();
}

}  // namespace pinrova
