// Remainders of draws by one side count, without a hardware division per die:
// a roll of many dice would otherwise wait on the divider, not the generator.
#pragma once

#include <cstdint>

namespace ludoria {

class TDrawRemainder {
 public:
  // divisor must not be 0. Its sign does not matter: the truncating remainder
  // of a non-negative draw follows the draw's sign.
  constexpr explicit TDrawRemainder(std::int32_t divisor) noexcept
      : magnitude_(divisor < 0 ? 0u - static_cast<std::uint32_t>(divisor)
                               : static_cast<std::uint32_t>(divisor)),
        // ceil(2^32 / magnitude) makes (draw * m) >> 32 the exact quotient for
        // every draw below 2^15: the rounding error stays under 2^-17, while a
        // quotient's fraction is at most 1 - 1/magnitude, 1/magnitude >= 2^-15.
        // A larger magnitude exceeds every draw: quotient 0.
        multiplier_(magnitude_ <= kLargestDraw
                        ? ((std::uint64_t{1} << 32) + magnitude_ - 1) / magnitude_
                        : 0) {}

  // draw rem divisor, for draw in 0..32767.
  constexpr std::int32_t operator()(std::int32_t draw) const noexcept {
    const std::uint64_t quotient = (static_cast<std::uint64_t>(draw) * multiplier_) >> 32;
    return static_cast<std::int32_t>(static_cast<std::uint64_t>(draw) - quotient * magnitude_);
  }

 private:
  static constexpr std::uint32_t kLargestDraw = 0x7FFF;
  std::uint32_t magnitude_;
  std::uint64_t multiplier_;
};

}  // namespace ludoria
