/*
 * Packs each three input bytes into a 24-bit group and writes it as four alphabet characters of 6
 * bits each, with '=' for the bytes a short last group lacks.
 */
#include "net/Base64.h"

namespace wvnet {

std::string Base64Encode(const std::string& text) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((text.size() + 2) / 3 * 4);
  for (size_t i = 0; i < text.size(); i += 3) {
    const size_t left = text.size() - i;
    const unsigned b0 = static_cast<unsigned char>(text[i]);
    const unsigned b1 = left > 1 ? static_cast<unsigned char>(text[i + 1]) : 0;
    const unsigned b2 = left > 2 ? static_cast<unsigned char>(text[i + 2]) : 0;
    // Missing bytes count as zero bits: "M" alone gives 0x4D0000, so the indexes 19 and 16 give
    // "TQ" and the two absent bytes turn into "==".
    const unsigned group = (b0 << 16) | (b1 << 8) | b2;
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    out += left > 2 ? kAlphabet[group & 63] : '=';
  }
  return out;
}

}  // namespace wvnet
