/*
 * Shows a notice in the language picked by the device's region, then reveals a continue button
 * after a delay. The first frame does the choosing, fills the label, logs a line and starts the
 * routine that waits; close() hides the whole object. The label, button and delay are fields of
 * the component, and the first two may be unset.
 */
#include "shell/boot/containt.hpp"

#include "platform/core/log.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/services/app_services.hpp"
#include "platform/ui/text.hpp"

namespace pinrova {

namespace {

constexpr std::string_view kHindiNotice =
    "हमने इस खेल को प्यार और समर्पण के साथ बनाया है। कृपया इसे अपने डिवाइस पर कम से कम 5 - 6 दिन खेलें और हमारे समर्पण को महसूस "
    "करें!";
constexpr std::string_view kHindiLog = "हमने इस खेल को प्यार और समर्पण के साथ बनाया है। कृपया 2-3 दिन खेलें और अनुभव करें!";
constexpr std::string_view kUrduNotice =
    "ہم نے اس کھیل کو محبت اور لگن کے ساتھ بنایا ہے۔ براہ کرم اسے اپنے آلے پر کم از کم 5-6 دن تک کھیلیں اور ہماری محنت کا تجربہ "
    "کریں!";
constexpr std::string_view kEnglishNotice =
    "We\u2019ve crafted this game with love. Please play for 5 - 6 days to truly experience our dedication!";
constexpr std::string_view kEnglishLog =
    "We\u2019ve crafted this game with love. Please play for 2-3 days to truly experience our dedication!";

}  // namespace

// The match is exact, so "in" in lower case gets English, as does an empty region.
RegionNotice regionNoticeFor(std::string_view region) {
  if (region == "IN") return {std::string(kHindiNotice), std::string(kHindiLog)};
  if (region == "PK") return {std::string(kUrduNotice), std::string(kUrduNotice)};
  return {std::string(kEnglishNotice), std::string(kEnglishLog)};
}

void Containt::onFirstFrame() {
  // Without an app service the region stays empty, which selects the English notice.
  const std::string region = services().app ? services().app->regionCode() : std::string();
  const RegionNotice notice = regionNoticeFor(region);
  if (notice.text) {
    if (maintxt) maintxt->setText(*notice.text);
    else log::error("Containt on '{}': no maintxt to show the notice in", gameObject().path());
  }
  log::info("{}", notice.logLine);
  // Started even when the label is missing, so the continue button still appears.
  startRoutine(showContinueButton());
}

Routine Containt::showContinueButton() {
  co_await waitSeconds(continueDelaySeconds);
  if (continuebtn) continuebtn->setActive(true);
}

void Containt::close() { gameObject().setActive(false); }

void registerContaint() {
  ClassRegistry::instance()
      .add<Containt>("Containt")
      .field("maintxt", &Containt::maintxt)
      .field("continuebtn", &Containt::continuebtn)
      .method("close", &Containt::close);
}

}  // namespace pinrova
