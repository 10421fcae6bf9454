#pragma once
// UTF-8 as plain bytes: code points are counted and cut whole, never decoded or normalised, so any
// text a player types survives unchanged.

#include <cstddef>
#include <string_view>

namespace pinrova {

// Number of code points (bytes that do not continue a sequence).
std::size_t utf8Length(std::string_view text);
// The first `codePoints` code points of `text`, never ending inside a sequence.
std::string_view utf8Prefix(std::string_view text, std::size_t codePoints);
// `text` without its last code point.
std::string_view utf8DropLast(std::string_view text);

}  // namespace pinrova
