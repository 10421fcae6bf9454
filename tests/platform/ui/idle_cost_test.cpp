// The per-frame interface work allocates nothing while the pointer is idle or held still, nor
// when elements move or the whole interface is laid out again, and lays nothing out when nothing
// changed. Allocations are counted by replacing operator new for this test program.

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "ui_fixture.hpp"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Every plain form is replaced, so whatever allocates is counted and frees through the same heap.
void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace pinrova::testing {
namespace {

class IdleCostTest : public UiFixture {};

TEST_F(IdleCostTest, IdleAndHeldPointerFramesAllocateNothing) {
  for (int i = 0; i < 50; ++i) {
    GameObject& b = box("Button" + std::to_string(i), {100.0f + 15.0f * i, 500}, {80, 80});
    b.addComponent<Image>();
    b.addComponent<Button>();
  }
  Slider& slider = box("Slider", {540, 1200}, {800, 60}).addComponent<Slider>();
  frame();  // first layout
  frame();

  const auto passes = ui.layoutPassCount();
  long before = allocations.load();
  for (int i = 0; i < 100; ++i) frame();
  EXPECT_EQ(allocations.load() - before, 0) << "idle pointer";
  EXPECT_EQ(ui.layoutPassCount(), passes);

  press({540, 1200});
  ASSERT_EQ(ui.pressedObject(), &slider.gameObject());
  before = allocations.load();
  for (int i = 0; i < 100; ++i) frame();
  EXPECT_EQ(allocations.load() - before, 0) << "pointer held still on a slider";
}

TEST_F(IdleCostTest, MovingAnElementAndWholePassesOverSeveralCanvasesAllocateNothing) {
  GameObject& arrow = box("Arrow", {540, 300}, {80, 160});
  box("Tip", {40, 150}, {20, 20}, &arrow);
  std::vector<Canvas*> canvases;
  for (int order : {3, -1, 2, 0}) {
    Canvas& c = scene.createObject("Overlay" + std::to_string(order), nullptr, true).addComponent<Canvas>();
    c.setSortingOrder(order);
    canvases.push_back(&c);
  }
  frame();
  frame();

  long before = allocations.load();
  for (int i = 0; i < 100; ++i) {
    arrow.rectTransform()->setAnchoredPosition({540, 300.0f + static_cast<float>(i)});
    frame();
  }
  EXPECT_EQ(allocations.load() - before, 0) << "an element moved every frame";

  const auto passes = ui.layoutPassCount();
  before = allocations.load();
  for (int i = 0; i < 100; ++i) {
    Canvas& c = *canvases[static_cast<std::size_t>(i) % canvases.size()];
    c.setSortingOrder(c.sortingOrder() + (i % 3 == 0 ? 5 : -2));  // a whole pass, canvases reordered
    frame();
  }
  EXPECT_EQ(allocations.load() - before, 0) << "a whole pass every frame";
  EXPECT_EQ(ui.layoutPassCount(), passes + 100);
}

}  // namespace
}  // namespace pinrova::testing
