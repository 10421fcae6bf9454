// The coin wallet, the ball and trail cards, the trail chooser and the shop panel.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/prefs/preference_store.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shop/store/ballselect.hpp"
#include "shop/store/prefab_manager.hpp"
#include "shop/store/shopmanager.hpp"
#include "shop/store/store_fixture.hpp"
#include "shop/store/trailselect.hpp"

namespace pinrova::test {
namespace {

std::string ballCard(int i) { return fmt::format("{}/Ball{}", kBallCards, i); }
// Takes the number in the card's name (2, 3, 5 or 8), not the template index: trail 3's card
// selects template 2.
std::string trailCard(int number) { return fmt::format("{}/Trail{}", kTrailCards, number); }

// Each test gets its own StoreFixture with no data folder, so preferences stay in memory and a
// purchase in one test cannot reach the next.
class Shop : public ::testing::Test {
 protected:
  ballselect& ball(int i) { return shop.part<ballselect>(ballCard(i)); }
  trailselect& trail(int number) { return shop.part<trailselect>(trailCard(number)); }
  PrefabManager& chooser() { return shop.part<PrefabManager>("Canvas/Shop/Trails"); }
  // Both looks test the two halves together, so a card showing both or neither counts as neither
  // unlocked nor locked. Ball 0 has no BuyGroup in the fixture, so its SelectBtn is checked
  // directly.
  bool unlockedLook(const std::string& card) { return shop.shown(card + "/SelectBtn") && !shop.shown(card + "/BuyGroup"); }
  bool lockedLook(const std::string& card) { return !shop.shown(card + "/SelectBtn") && shop.shown(card + "/BuyGroup"); }
  // Reaches the target by adding the difference, which may be negative: from 1000 to -50 it adds
  // -1050. Going through addCoins is what brings the stored value and the label along.
  void setBalance(int coins) { shop.ms().addCoins(coins - shop.ms().score); }
  // Every place that shows or keeps the balance agrees on `coins` (a new install stores nothing yet).
  void expectBalance(int coins, bool stored = true) {
    EXPECT_EQ(shop.ms().score, coins);
    if (stored) {
      EXPECT_EQ(shop.storedInt("score"), coins);
    }
    EXPECT_EQ(shop.part<Text>("Canvas/MainMenu/Coins").text(), std::to_string(coins));
  }

  StoreFixture shop;
};

TEST_F(Shop, ANewInstallHasAThousandCoinsLockedItemsAndTheOpenTrails) {
  expectBalance(1000, false);
  EXPECT_TRUE(shop.shown(ballCard(0) + "/SelectBtn"));  // skin 0 is everyone's
  EXPECT_TRUE(lockedLook(ballCard(1)));
  EXPECT_TRUE(lockedLook(ballCard(2)));
  EXPECT_TRUE(unlockedLook(trailCard(3)));  // open from the start
  for (int number : {2, 5, 8}) EXPECT_TRUE(lockedLook(trailCard(number))) << number;
  EXPECT_EQ(shop.ms().selectedIndex, 0);
  // With no choice stored the chooser attaches template 0, which is TrailA and has no card of its
  // own.
  GameObject* trail = chooser().lastTrailInstance();
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->path(), "ball/TrailA");
}

TEST_F(Shop, APriceEqualToTheBalanceBuysAndLeavesNothingWhileOneCoinMoreIsRefused) {
  struct Case {
    int balance;
    bool bought;
    int left;
  };
  // The refused case has to come first: once the second case has bought ball 2 it stays unlocked.
  // With a price of 1000, a balance of 999 keeps its 999 and a balance of 1000 drops to 0.
  for (const Case c : {Case{kBall2Price - 1, false, kBall2Price - 1}, Case{kBall2Price, true, 0}}) {
    setBalance(c.balance);
    shop.part<Button>(ballCard(2) + "/BuyGroup/PriceBtn").click();
    expectBalance(c.left);
    EXPECT_EQ(ball(2).isunlock, c.bought);
    // The fallback of 0 lets a key that was never written read as locked.
    EXPECT_EQ(shop.storedInt("isUnlocked_2", 0), c.bought ? 1 : 0);
    EXPECT_EQ(unlockedLook(ballCard(2)), c.bought);
  }
}

TEST_F(Shop, ABalanceBelowZeroRefusesEveryPurchaseUntilACoinRewardLiftsIt) {
  setBalance(-50);
  shop.part<Button>(ballCard(1) + "/BuyGroup/PriceBtn").click();
  shop.part<Button>(trailCard(2) + "/BuyGroup/PriceBtn").click();
  expectBalance(-50);
  EXPECT_TRUE(lockedLook(ballCard(1)));
  EXPECT_TRUE(lockedLook(trailCard(2)));
  // The reward is 100 coins, added to the debt rather than to zero: -50 becomes 50.
  shop.ms().GetReward();
  expectBalance(50);
}

TEST_F(Shop, BuyingATrailWithCoinsPaysAndUnlocksIt) {
  shop.part<Button>(trailCard(5) + "/BuyGroup/PriceBtn").click();
  // The fixture prices each trail at 300, so 1000 leaves 700.
  expectBalance(700);
  EXPECT_EQ(shop.storedInt("_Unlocked5", 0), 1);
  EXPECT_TRUE(unlockedLook(trailCard(5)));
}

TEST_F(Shop, TheBallAdvertUnlocksTheCardThatAskedWhicheverCardTheGrantReaches) {
  // The request must come before the grant. It is remembered across cards, so a grant that arrives
  // on ball 1 can still find that ball 2 asked.
  ball(2).WatchAd();  // no ad manager here: only the request is remembered
  ball(1).AdsBallUnlock();
  EXPECT_TRUE(ball(2).isunlock);
  EXPECT_EQ(shop.storedInt("isUnlocked_2", 0), 1);
  EXPECT_TRUE(unlockedLook(ballCard(2)));
  EXPECT_FALSE(ball(1).isunlock);
  EXPECT_TRUE(lockedLook(ballCard(1)));
  expectBalance(1000, false);  // an advert costs no coins

  // A grant nobody asked for goes to the card it reaches.
  ball(1).AdsBallUnlock();
  EXPECT_TRUE(ball(1).isunlock);
  EXPECT_EQ(shop.storedInt("isUnlocked_1", 0), 1);
}

// Here the grant method fixes the trail number, unlike the ball grant, which looks for the card
// that asked. The stored key, the card's look and the card's isunlock flag are checked apart
// because they do not change together.
TEST_F(Shop, ATrailAdvertGrantUnlocksItsOwnTrailWhicheverCardItRunsOn) {
  trail(2).AdstrailUnlock3();  // the grant for trail 8, run on trail 2's card
  EXPECT_EQ(shop.storedInt("_Unlocked8", 0), 1);
  EXPECT_EQ(shop.storedInt("_Unlocked2", 0), 0);
  EXPECT_TRUE(unlockedLook(trailCard(8)));  // through the chooser's a8 / d8 at once
  EXPECT_TRUE(trail(2).isunlock);           // the card it ran on, as the grant goes
  EXPECT_FALSE(trail(8).isunlock);          // trail 8's card reads its key at the next start
}

TEST(ShopRestart, UnlocksAndTheBalanceSurviveARestart) {
  // The process id keeps test processes running at the same time out of each other's folder, and
  // the removal clears what an earlier run with the same id may have left.
  const auto folder = std::filesystem::temp_directory_path() / fmt::format("pinrova_shop_{}", ::getpid());
  std::filesystem::remove_all(folder);
  {
    // The inner scope ends the first game before the second one opens the same folder, so the
    // second sees only what was written there.
    StoreFixture first({.dataFolder = folder});
    first.part<Button>(ballCard(1) + "/BuyGroup/PriceBtn").click();
    first.part<trailselect>(trailCard(2)).AdstrailUnlock2();  // trail 5
    first.part<PrefabManager>("Canvas/Shop/Trails").SelectTrail(3);
  }
  StoreFixture second({.dataFolder = folder});
  // Only the ball was paid for: 1000 - 400 = 600. The trail grant and the trail selection cost
  // nothing.
  EXPECT_EQ(second.ms().score, 1000 - kBall1Price);
  EXPECT_TRUE(second.part<ballselect>(ballCard(1)).isunlock);
  EXPECT_TRUE(second.shown(ballCard(1) + "/SelectBtn"));
  EXPECT_TRUE(second.part<trailselect>(trailCard(5)).isunlock);
  EXPECT_TRUE(second.shown(trailCard(5) + "/SelectBtn"));
  ASSERT_NE(second.part<PrefabManager>("Canvas/Shop/Trails").lastTrailInstance(), nullptr);
  // Template index 3 is TrailD. It is attached at start from the stored index, with no call to
  // SelectTrail in this run.
  EXPECT_EQ(second.part<PrefabManager>("Canvas/Shop/Trails").lastTrailInstance()->name(), "TrailD");
  std::filesystem::remove_all(folder);
}

TEST_F(Shop, SelectingATrailReplacesTheAttachedOneEvenWithItself) {
  PrefabManager& c = chooser();
  c.SelectTrail(2);
  GameObject* first = c.lastTrailInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->path(), "ball/TrailC");
  EXPECT_EQ(shop.storedInt("LastSelectedTextureIndex"), 2);
  // Copied out now, because first must not be read once its object has been destroyed.
  const InstanceId firstId = first->instanceId();
  c.SelectTrail(2);
  // The old trail is looked up after a frame, so removal is not required to finish inside
  // SelectTrail itself.
  shop.frames(1);
  EXPECT_EQ(shop.scene().findObject(firstId), nullptr);  // the old one is gone
  ASSERT_NE(c.lastTrailInstance(), nullptr);
  EXPECT_NE(c.lastTrailInstance()->instanceId(), firstId);
  EXPECT_EQ(shop.object("ball").transform().childCount(), 2u);  // the mesh and one trail
  // Its select button (template 2 = trail 3's card) is marked.
  EXPECT_EQ(shop.part<Text>(trailCard(3) + "/SelectBtn/Text").text(), "Selected");
  EXPECT_EQ(shop.part<Image>(trailCard(3) + "/SelectBtn").sprite, "Shop/selected");
  EXPECT_EQ(shop.part<Text>(trailCard(2) + "/SelectBtn/Text").text(), "Select");
}

TEST_F(Shop, ATrailIndexOutsideTheTemplatesKeepsTheTrailAndTheChoice) {
  PrefabManager& c = chooser();
  c.SelectTrail(1);
  const InstanceId attached = c.lastTrailInstance()->instanceId();
  // The fixture lists five templates, indices 0 to 4, so 5 is the first index past the end and -1
  // the first before the start.
  for (int bad : {5, -1}) {
    c.SelectTrail(bad);
    EXPECT_EQ(c.lastTrailInstance()->instanceId(), attached);
    EXPECT_EQ(c.selectedTextureIndex, 1);
    EXPECT_EQ(shop.storedInt("LastSelectedTextureIndex"), 1);
  }
  EXPECT_TRUE(shop.game().logs.contains("Prefab index out of range!"));
}

TEST_F(Shop, ThePanelClosesItselfAtStartAndAlwaysReopensOnTheBallTab) {
  shopmanager& manager = shop.part<shopmanager>(kShop);
  EXPECT_FALSE(shop.shown(kShop));
  manager.shopopen();
  // Leaves the trail tab in front when the shop closes, so that reopening has something to reset.
  manager.onClickTab(1);
  shop.frames(1);
  EXPECT_EQ(shop.part<Text>("Canvas/Shop/Title").text(), "TRAILS");
  EXPECT_TRUE(shop.part<Button>("Canvas/Shop/TrailsTab").isSelected());
  manager.shopclose();
  EXPECT_FALSE(shop.shown(kShop));
  manager.shopopen();
  shop.frames(1);
  EXPECT_TRUE(shop.shown("Canvas/Shop/Balls"));
  EXPECT_FALSE(shop.shown("Canvas/Shop/Trails"));
  EXPECT_EQ(shop.part<Text>("Canvas/Shop/Title").text(), "BALLS");
  EXPECT_TRUE(shop.part<Button>("Canvas/Shop/BallsTab").isSelected());
}

TEST_F(Shop, TheDetailPanelShowsOnePageAtATime) {
  shopmanager& manager = shop.part<shopmanager>(kShop);
  manager.Onclickno(1);
  EXPECT_TRUE(shop.shown("Canvas/Shop/Panel"));
  EXPECT_FALSE(shop.shown("Canvas/Shop/Panel/Page0"));
  EXPECT_TRUE(shop.shown("Canvas/Shop/Panel/Page1"));
  manager.Onclickno(7);  // no such page: logged, nothing changes
  EXPECT_TRUE(shop.shown("Canvas/Shop/Panel/Page1"));
  manager.close();
  EXPECT_FALSE(shop.shown("Canvas/Shop/Panel"));
  // The page's own active flag must be cleared too, not just its parent's, or it would still be on
  // when the panel next opens with another page.
  EXPECT_FALSE(shop.shown("Canvas/Shop/Panel/Page1"));
}

}  // namespace
}  // namespace pinrova::test
