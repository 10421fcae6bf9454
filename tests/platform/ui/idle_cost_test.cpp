// The per-frame interface work allocates nothing while the pointer is idle or held still, and
// lays nothing out when nothing changed. Allocations are counted by replacing operator new for
// this test program.

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/ui/button.hpp"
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

}  // namespace
}  // namespace pinrova::testing
