#include "OsdTextStamp.h"

#include <cstring>
#include <mutex>

namespace bseries {

namespace {
// The picture's pixels as the decoder leaves them before any text: black, fourth byte set.
constexpr uint32_t kBlank = 0xFF000000u;
// Pictures up to the cameras' own size learn in two buffers kept for the process: with many
// cameras, a picture-sized allocation and release at every learning (once a second each) costs
// more than the learning saves. Larger pictures take buffers of their own.
constexpr size_t kKeptPixels = 640 * 480;

struct Scratch {
  std::mutex mutex;
  std::vector<uint32_t> before;
  std::vector<uint32_t> blank;
};
Scratch& KeptScratch() {
  static Scratch* scratch = new Scratch;  // never freed: outputs may learn while the process ends
  return *scratch;
}
}  // namespace

OsdTextStamp::OsdTextStamp(uint32_t colour) : colour_(colour & 0xFFFFFFu) {}

void OsdTextStamp::Forget() {
  trusted_ = false;
  coverage_.clear();
  fourth_.clear();
  columns_ = rows_ = 0;
}

bool OsdTextStamp::Apply(const Key& key, uint32_t* pixels) const {
  if (!trusted_ || refused_ || !(key == key_)) return false;
  Blend(pixels);
  return true;
}

void OsdTextStamp::DrawAndLearn(const Key& key, uint32_t* pixels, const Renderer& render) {
  if (refused_) {
    render(pixels);
    return;
  }
  Forget();
  const size_t count = static_cast<size_t>(key.width) * static_cast<size_t>(key.height);
  Scratch own;
  Scratch& scratch = count <= kKeptPixels ? KeptScratch() : own;
  std::lock_guard<std::mutex> hold(scratch.mutex);
  std::vector<uint32_t>& expected = scratch.before;
  expected.assign(pixels, pixels + count);
  if (!render(pixels)) return;
  if (!Learn(key, render, scratch.blank)) {
    refused_ = true;
    return;
  }
  key_ = key;
  Blend(expected.data());
  if (std::memcmp(expected.data(), pixels, count * sizeof(uint32_t)) != 0) {
    refused_ = true;
    Forget();
    return;
  }
  trusted_ = true;
}

bool OsdTextStamp::Learn(const Key& key, const Renderer& render, std::vector<uint32_t>& blank) {
  // The coverage is read from a channel the colour has at full strength: on black, the drawing
  // leaves exactly the coverage there.
  int shift = -1;
  for (int candidate : {0, 8, 16})
    if (((colour_ >> candidate) & 0xFF) == 0xFF) shift = candidate;
  if (shift < 0 || key.width <= 0 || key.height <= 0) return false;

  blank.assign(static_cast<size_t>(key.width) * static_cast<size_t>(key.height), kBlank);
  if (!render(blank.data())) return false;
  int left = key.width, top = key.height, right = -1, bottom = -1;
  for (int y = 0; y < key.height; ++y) {
    const uint32_t* row = &blank[static_cast<size_t>(y) * key.width];
    for (int x = 0; x < key.width; ++x) {
      if (row[x] == kBlank) continue;
      if (x < left) left = x;
      if (x > right) right = x;
      if (y < top) top = y;
      bottom = y;
    }
  }
  if (right < 0) return true;  // nothing drawn: nothing to stamp
  left_ = left;
  top_ = top;
  columns_ = right - left + 1;
  rows_ = bottom - top + 1;
  coverage_.resize(static_cast<size_t>(columns_) * rows_);
  fourth_.resize(coverage_.size());
  for (int y = 0; y < rows_; ++y) {
    for (int x = 0; x < columns_; ++x) {
      const uint32_t drawn = blank[static_cast<size_t>(top_ + y) * key.width + left_ + x];
      coverage_[static_cast<size_t>(y) * columns_ + x] = static_cast<uint8_t>(drawn >> shift);
      fourth_[static_cast<size_t>(y) * columns_ + x] = static_cast<uint8_t>(drawn >> 24);
    }
  }
  return true;
}

void OsdTextStamp::Blend(uint32_t* pixels) const {
  const uint32_t fore[3] = {colour_ & 0xFF, (colour_ >> 8) & 0xFF, (colour_ >> 16) & 0xFF};
  for (int y = 0; y < rows_; ++y) {
    uint32_t* row = pixels + static_cast<size_t>(top_ + y) * key_.width + left_;
    const uint8_t* cover = &coverage_[static_cast<size_t>(y) * columns_];
    const uint8_t* fourth = &fourth_[static_cast<size_t>(y) * columns_];
    for (int x = 0; x < columns_; ++x) {
      const uint32_t a = cover[x], back = 255 - a, p = row[x];
      if (a == 0 && fourth[x] == kBlank >> 24) continue;  // a pixel the drawing left alone
      uint32_t out = static_cast<uint32_t>(fourth[x]) << 24;
      for (int c = 0; c < 3; ++c) out |= (((p >> (8 * c)) & 0xFF) * back + fore[c] * a) / 255 << (8 * c);
      row[x] = out;
    }
  }
}

}  // namespace bseries
