/*
 * Checks that log::printable keeps readable text, turns control bytes into question marks and cuts
 * long text.
 */
#include "platform/core/log.hpp"

#include <gtest/gtest.h>

namespace pinrova {
namespace {

TEST(Log, PrintableKeepsOutsideTextOnOneShortLine) {
  EXPECT_EQ(log::printable("https://x/ä b"), "https://x/ä b");
  EXPECT_EQ(log::printable("a\nb\r\x1b[2J\x7f"), "a?b??[2J?");
  EXPECT_EQ(log::printable(std::string("a\0b", 3)), "a?b");
  EXPECT_EQ(log::printable("abcdef", 4), "abcd...");
}

}  // namespace
}  // namespace pinrova
