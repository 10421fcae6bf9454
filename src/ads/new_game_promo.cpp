/*
 * Runs the promotion as two chained coroutines. The first finds the scene objects, hides them and
 * checks the start counter; the second fetches the record, then the picture, and finally freezes
 * game time behind the overlay. While a request is in flight its id sits in a member, so that
 * destruction can cancel it, and the split record stays in a member for the later click. The state
 * of the match is read by name through the class registry. Closing the overlay is what sets time
 * running again.
 */
#include "ads/new_game_promo.hpp"

#include <fmt/format.h>

#include <memory>
#include <optional>

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/net/http_client.hpp"
#include "platform/render/runtime_images.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/app_services.hpp"
#include "platform/time/game_time.hpp"

namespace pinrova {
namespace {

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos; }

// A static field of the match controller, read by name so the promotion runs without the match.
nlohmann::json controllerStatic(std::string_view field) {
  // A missing class, a missing field and a field that is not static all give JSON null. Callers
  // test the value's type before using it, so null leads to their fallback. The static check must
  // come first, because get(nullptr) has no instance to read from.
  const ClassInfo* controller = ClassRegistry::instance().find("mainScript");
  const FieldInfo* info = controller ? controller->field(field) : nullptr;
  if (!info || !info->isStatic) return nullptr;
  return info->get(nullptr);
}

// Waits, across frames, for one GET; the answer is kept outside the callback's frame.
struct PendingGet {
  // Held by shared pointer because the callback copies it: if the coroutine's frame is gone when
  // the answer comes, the write still lands in live memory.
  std::shared_ptr<std::optional<HttpResponse>> answer = std::make_shared<std::optional<HttpResponse>>();
};

}  // namespace

std::string newGamePromo::secureUrl(std::string_view url, bool allowPlainHttp) {
  if (url.starts_with("https://")) return std::string(url);
  if (url.starts_with("http://")) {
    if (allowPlainHttp) return std::string(url);
    return "https://" + std::string(url.substr(7));
  }
  return {};
}

std::string newGamePromo::promotionUrl(std::string_view host, int gameId, bool allowPlainHttp) {
  std::string base(host);
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.empty()) return {};
  if (base.find("://") == std::string::npos) base = "https://" + base;
  base = secureUrl(base, allowPlainHttp);
  if (base.empty()) return {};
  return fmt::format("{}{}?id={}", base, kPromoPath, gameId);
}

std::vector<std::string> newGamePromo::splitRecord(std::string_view body) {
  std::vector<std::string> fields;
  if (isBlank(body)) return fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = body.find(',', start);
    // Text that is not blank gives at least one field, which the picture lookup by index 0 relies
    // on. "a,,b" gives "a", "" and "b", and a comma at the end adds a last empty field.
    fields.emplace_back(body.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

void newGamePromo::onFirstFrame() { startRoutine(newGamePromoInit()); }

void newGamePromo::onDestroyed() {
  // An id of 0 means that no request is in flight.
  if (HttpClient* http = services().http) {
    if (wwwMoreGamesData) http->cancel(wwwMoreGamesData);
    if (wwwMoreGamesImg) http->cancel(wwwMoreGamesImg);
  }
}

Routine newGamePromo::newGamePromoInit() {
  const auto find = [this](const char* path) {
    GameObject* found = scene().findIncludingInactive(path);
    if (!found) log::error("newGamePromo: the scene has no {}; the promotion is off", path);
    return found;
  };
  MoreGamesLoading = find("Canvas/MoreGames/Loading");
  MoreGamesRoundLoading = find("Canvas/MoreGames/Loading/Round");
  MoreGamesErrorLoading = find("Canvas/MoreGames/Loading/ErrorText");
  MoreGamesUiParent = find("Canvas/MoreGames/BGBlack");
  GameObject* image = find("Canvas/MoreGames/BGBlack/ImagePlace/Image");
  MoreGamesImageComp = image ? image->getComponent<RawImage>() : nullptr;
  goToMoreGamesStoreBtn = find("Canvas/MoreGames/GoToMoreGamesStore");
  if (image && !MoreGamesImageComp)
    log::error("newGamePromo: Canvas/MoreGames/BGBlack/ImagePlace/Image has no RawImage");
  // The test waits until all lookups are done, so that one run logs every missing object.
  if (!MoreGamesLoading || !MoreGamesRoundLoading || !MoreGamesErrorLoading || !MoreGamesUiParent ||
      !MoreGamesImageComp || !goToMoreGamesStoreBtn) {
    co_return;
  }
  MoreGamesLoading->setActive(false);
  MoreGamesErrorLoading->setActive(false);
  MoreGamesUiParent->setActive(false);
  goToMoreGamesStoreBtn->setActive(false);

  // By then the controller has counted this start at its own first frame.
  co_await waitEndOfFrame();
  const nlohmann::json counter = controllerStatic("startupCounter");
  // A counter that could not be read is null, fails the type test and leaves the promotion off.
  if (counter.is_number_integer() && counter.get<int>() >= 2) co_await loadNewGamePromoWwwImage();
}

Routine newGamePromo::loadNewGamePromoWwwImage() {
  const Settings& settings = *services().settings;
  const bool allowPlainHttp = settings.getBool("promotionAllowPlainHttp");
  const nlohmann::json gameId = controllerStatic("THIS_GAME_ID");
  HttpClient& http = *services().http;

  PendingGet record;
  HttpRequest request;
  // 29 stands in when the match controller's id cannot be read as a whole number.
  request.url = promotionUrl(settings.getString("promotionHost"), gameId.is_number_integer() ? gameId.get<int>() : 29,
                             allowPlainHttp);
  request.maxBodyBytes = kMaxRecordBytes;
  request.totalTimeoutSeconds = request.connectTimeoutSeconds = settings.getFloat("networkTimeoutSeconds");
  if (request.url.empty()) {
    log::error("newGamePromo: promotionHost \"{}\" is not an http or https address",
               log::printable(settings.getString("promotionHost")));
    showLoadingError();
    co_return;
  }
  wwwMoreGamesData = http.get(request, [answer = record.answer](const HttpResponse& r) { *answer = r; });
  while (!*record.answer) co_await waitFrame();
  // Cleared as soon as the answer is in, so that onDestroyed() does not cancel a finished request.
  wwwMoreGamesData = 0;
  if (!(*record.answer)->ok) {
    showLoadingError();
    co_return;
  }
  const std::string body = (*record.answer)->body;
  if (isBlank(body)) {
    // A blank answer means there is nothing to promote, so it takes the closing path and shows no
    // error.
    onClickMoreGamesClose();
    co_return;
  }
  MoreGamesDataArray = splitRecord(body);

  PendingGet picture;
  HttpRequest pictureRequest;
  pictureRequest.url = secureUrl(MoreGamesDataArray[0], allowPlainHttp);
  pictureRequest.maxBodyBytes = kMaxPictureBytes;
  pictureRequest.totalTimeoutSeconds = pictureRequest.connectTimeoutSeconds = request.totalTimeoutSeconds;
  if (pictureRequest.url.empty()) {
    showLoadingError();
    co_return;
  }
  wwwMoreGamesImg = http.get(pictureRequest, [answer = picture.answer](const HttpResponse& r) { *answer = r; });
  while (!*picture.answer) co_await waitFrame();
  wwwMoreGamesImg = 0;
  if (!(*picture.answer)->ok) {
    showLoadingError();
    co_return;
  }
  std::string why;
  std::optional<RuntimeImage> decoded = decodePicture((*picture.answer)->body, pictureLimits, why);
  if (!decoded) {
    showLoadingError();
    co_return;
  }

  // Read only after both downloads, since the player may have left the menu while they ran. The
  // test must stay ahead of the time scale change, or a match could be frozen under the overlay.
  const nlohmann::json screen = controllerStatic("curScreen");
  if (!screen.is_string() || screen.get<std::string>() != "MainMenu") co_return;
  promoActive = true;
  services().time->setTimeScale(0.0);
  MoreGamesLoading->setActive(false);
  MoreGamesUiParent->setActive(true);
  MoreGamesImageComp->texture = RuntimeImages::instance().add("Promotion", std::move(*decoded));
}

void newGamePromo::showLoadingError() {
  if (MoreGamesErrorLoading) MoreGamesErrorLoading->setActive(true);
  if (MoreGamesRoundLoading) MoreGamesRoundLoading->setActive(false);
}

void newGamePromo::onClickMoreGamesImage() {
  // The link is the third field, so a record such as "a,b" has none and the tap just closes the
  // overlay.
  if (MoreGamesDataArray.size() > 2 && !MoreGamesDataArray[2].empty()) services().app->openUrl(MoreGamesDataArray[2]);
  onClickMoreGamesClose();
}

void newGamePromo::onClickMoreGamesClose() {
  if (MoreGamesLoading) MoreGamesLoading->setActive(false);
  if (MoreGamesUiParent) MoreGamesUiParent->setActive(false);
  if (goToMoreGamesStoreBtn) goToMoreGamesStoreBtn->setActive(false);
  // Sets normal speed outright; the scale from before the overlay is not remembered.
  if (services().time) services().time->setTimeScale(1.0);
  promoActive = false;
}

void newGamePromo::onClickGMGBtn() { goToMoreGamesStore(); }

void newGamePromo::goToMoreGamesStore() {
  services().app->openUrl(services().settings->getString("storeDeveloperPageURL"));
}

}  // namespace pinrova
