// Which of the colours a colour call of the text screen gives: a mask of these.
#pragma once

namespace kestravon {

constexpr int kForegroundGiven = 1;
constexpr int kBackgroundGiven = 2;
constexpr int kBorderGiven = 4;  // the border plays no part on the text screen

}  // namespace kestravon
