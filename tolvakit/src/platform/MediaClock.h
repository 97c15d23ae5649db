#pragma once
// The multimedia timer in milliseconds, as the AVI writer and the frame-rate gate read it.
// Tests hand those a clock of their own.
#include <cstdint>
#include <functional>

namespace tolvakit {

using MediaClock = std::function<uint32_t()>;

uint32_t MultimediaTimeMs();

}  // namespace tolvakit
