#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bseries {

// One on-screen text as it was rasterised, kept while the text stays the same (the time changes
// once a second, the pictures come 25 times a second): later pictures get it by a blend of the
// kept coverage into their pixels, in place of a fresh rasterisation of every glyph. The blend
// is only trusted once it has given, on a real picture, exactly the pixels the direct drawing
// gave; where it does not (another text renderer), every picture is drawn directly as before.
class OsdTextStamp {
 public:
  // Everything the drawn pixels depend on besides the picture.
  struct Key {
    std::wstring text;
    int x = 0;
    int y = 0;
    float points = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Key& other) const {
      return text == other.text && x == other.x && y == other.y && points == other.points &&
             width == other.width && height == other.height;
    }
  };
  // Draws the text into top-down 32-bit pixels of the key's size; false when it could not.
  using Renderer = std::function<bool(uint32_t* pixels)>;

  explicit OsdTextStamp(uint32_t colour);

  // True when this picture got the text from the stamp; false when the caller must draw it.
  bool Apply(const Key& key, uint32_t* pixels) const;
  // Draws the text directly onto the picture and, unless the stamp was found wrong before,
  // learns it from this drawing: the stamp is kept for the key only if it reproduces the
  // direct drawing on this picture byte for byte.
  void DrawAndLearn(const Key& key, uint32_t* pixels, const Renderer& render);
  bool Refused() const { return refused_; }
  void Forget();

 private:
  void Blend(uint32_t* pixels) const;
  bool Learn(const Key& key, const Renderer& render, std::vector<uint32_t>& blank);

  uint32_t colour_;
  bool refused_ = false;
  bool trusted_ = false;
  Key key_;
  // The rows and columns the text touched, with each pixel's coverage (0-255) and the fourth
  // byte the drawing left there.
  int left_ = 0;
  int top_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<uint8_t> coverage_;
  std::vector<uint8_t> fourth_;
};

}  // namespace bseries
