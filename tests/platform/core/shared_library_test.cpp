// Libraries opened while the game runs: a missing library or function is one log line and a null
// table, and a library that opens hands out the real functions.

#include "platform/core/shared_library.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"

namespace pinrova {
namespace {

struct MathApi {
  double (*cosine)(double) = nullptr;
};
struct MissingApi {
  void (*nothing)() = nullptr;
};
struct BrokenApi {
  void (*nothing)() = nullptr;
};

TEST(SharedLibrary, OpensTheFirstFileThatExistsAndBindsItsFunctions) {
  log::Capture capture;
  const MathApi* math = openLibraryOnce<MathApi>("maths", {"libpinrova-no-such-library.so", "libm.so.6"},
                                                 [](SharedLibrary& l, MathApi& api) { return l.bind(api.cosine, "cos"); });
  ASSERT_NE(math, nullptr);
  EXPECT_DOUBLE_EQ(math->cosine(0.0), 1.0);
  EXPECT_FALSE(capture.contains("cannot open"));
}

TEST(SharedLibrary, AMissingLibraryOrFunctionIsALogLineAndNoTable) {
  log::Capture capture;
  int asked = 0;
  const auto bindNothing = [&](SharedLibrary& l, MissingApi& api) {
    ++asked;
    return l.bind(api.nothing, "nothing");
  };
  EXPECT_EQ(openLibraryOnce<MissingApi>("extras", {"libpinrova-no-such-library.so"}, bindNothing), nullptr);
  EXPECT_TRUE(capture.contains("extras: cannot open its library"));
  EXPECT_EQ(asked, 0);
  // Asked again, it is not opened again.
  EXPECT_EQ(openLibraryOnce<MissingApi>("extras", {"libpinrova-no-such-library.so"}, bindNothing), nullptr);

  EXPECT_EQ(openLibraryOnce<BrokenApi>("maths", {"libm.so.6"},
                                       [](SharedLibrary& l, BrokenApi& api) { return l.bind(api.nothing, "pinrova_no_such_function"); }),
            nullptr);
  EXPECT_TRUE(capture.contains("maths: its library has no pinrova_no_such_function"));
}

}  // namespace
}  // namespace pinrova
