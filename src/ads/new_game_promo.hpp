#pragma once
// The more-games promotion: from the second start of the game scene on, asks the promotion server
// for a record ("picture URL,unused,link"), downloads the picture and, if the player is still on
// the main menu, lays it over the screen with the game paused until the player taps the picture
// (which opens the link) or closes it.
//
// Unlike the shipped configuration, which fetched both over plain HTTP, every address goes over
// HTTPS unless the "promotionAllowPlainHttp" setting is true: a plain http:// host or picture is
// asked for over https:// instead. The picture's header is checked against a size limit before
// SDL2_image decodes it, and the link opens only through the safe open-URL service.

#include <string>
#include <vector>

#include "platform/ads/picture.hpp"
#include "platform/net/http_client.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/ui/raw_image.hpp"

namespace pinrova {

class newGamePromo : public Behaviour {
 public:
  static constexpr const char* kPromoPath = "/gmg/pxng-promo.php";
  static constexpr std::size_t kMaxRecordBytes = 16 << 10;
  static constexpr std::size_t kMaxPictureBytes = 4 << 20;

  HttpRequestId wwwMoreGamesData = 0;
  HttpRequestId wwwMoreGamesImg = 0;
  GameObject* MoreGamesLoading = nullptr;
  GameObject* MoreGamesRoundLoading = nullptr;
  GameObject* MoreGamesErrorLoading = nullptr;
  GameObject* MoreGamesUiParent = nullptr;
  RawImage* MoreGamesImageComp = nullptr;
  GameObject* goToMoreGamesStoreBtn = nullptr;
  std::vector<std::string> MoreGamesDataArray;
  static inline bool promoActive = false;
  PictureLimits pictureLimits;  // default 2048 x 2048

  void onFirstFrame() override;
  void onDestroyed() override;

  void onClickMoreGamesImage();
  void onClickMoreGamesClose();
  void onClickGMGBtn();
  void goToMoreGamesStore();

  Routine newGamePromoInit();
  Routine loadNewGamePromoWwwImage();

  // The record's address for a promotion host ("https://promo.example" or a bare host name).
  static std::string promotionUrl(std::string_view host, int gameId, bool allowPlainHttp);
  // `url` as it may be fetched: http upgraded to https unless plain HTTP is allowed; empty for
  // any other scheme.
  static std::string secureUrl(std::string_view url, bool allowPlainHttp);
  // The record split at every ',' (empty fields count, nothing trimmed); nothing for a blank body.
  static std::vector<std::string> splitRecord(std::string_view body);

 private:
  void showLoadingError();
};

}  // namespace pinrova
