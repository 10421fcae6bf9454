#pragma once
// Which way a slider or scroll bar grows: its value rises along this direction of its rectangle.

#include "platform/ui/enum_codec.hpp"

namespace pinrova {

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
inline constexpr EnumNames<SlideDirection, 4> kSlideDirectionNames{{
    {SlideDirection::LeftToRight, "LeftToRight"},
    {SlideDirection::RightToLeft, "RightToLeft"},
    {SlideDirection::BottomToTop, "BottomToTop"},
    {SlideDirection::TopToBottom, "TopToBottom"}}};
PINROVA_ENUM_CODEC(SlideDirection, kSlideDirectionNames);

inline bool isVertical(SlideDirection d) { return d == SlideDirection::BottomToTop || d == SlideDirection::TopToBottom; }
inline bool isReversed(SlideDirection d) { return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom; }

}  // namespace pinrova
