#pragma once
#include <cstddef>
#include <cstdint>

namespace camshared {

// What the picture output hands each drawn picture to (the session's recorder).
class PictureRecorder {
 public:
  virtual ~PictureRecorder() = default;
  virtual void MarkHasVideo() = 0;
  virtual void PutVideo(const uint8_t* jpeg, size_t length, int width, int height) = 0;
};

}  // namespace camshared

// The B-series module names the shared parts as its own.
namespace bseries {
using namespace camshared;
}  // namespace bseries
