/*
 * Computes MD5 over a text, with an optional word placed in padding bytes that plain MD5 leaves
 * zero. HexDigest treats text, padding and bit count as one byte sequence and builds it 64 bytes
 * at a time, so the message is never copied whole. Each block goes to Md5State::Transform, which
 * updates four running words. Blocks must come in order, since each starts from the words the last
 * one left.
 */
#include "account/CMd5Digest.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kWordOffset = 10;
constexpr int kWordLength = 12;

// n must stay within 1 to 31, as shifting 32 bits by 32 is undefined; the shift table runs from 4
// to 23.
uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

struct Md5State {
  uint32_t a = 0x67452301, b = 0xefcdab89, c = 0x98badcfe, d = 0x10325476;

  void Transform(const unsigned char block[64]) {
    static const uint32_t k[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    static const int shifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
      // MD5 words are least significant byte first, so the bytes are shifted into place instead of
      // copied.
      m[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 | uint32_t(block[i * 4 + 2]) << 16 |
             uint32_t(block[i * 4 + 3]) << 24;
    }
    uint32_t aa = a, bb = b, cc = c, dd = d;
    for (int i = 0; i < 64; ++i) {
      const int round = i / 16;
      uint32_t f;
      int g;
      switch (round) {
        case 0: f = (bb & cc) | (~bb & dd); g = i; break;
        // Each round visits all 16 words in its own order: here i = 17 gives (85 + 1) % 16 = word
        // 6.
        case 1: f = (dd & bb) | (~dd & cc); g = (5 * i + 1) % 16; break;
        case 2: f = bb ^ cc ^ dd; g = (3 * i + 5) % 16; break;
        default: f = cc ^ (bb | ~dd); g = (7 * i) % 16; break;
      }
      const uint32_t next = bb + RotateLeft(aa + f + k[i] + m[g], shifts[round][i % 4]);
      aa = dd;
      dd = cc;
      cc = bb;
      bb = next;
    }
    // Adding to the old words, not replacing them, chains this block to the ones before it.
    a += aa;
    b += bb;
    c += cc;
    d += dd;
  }
};

}  // namespace

CString CMd5Digest::HexDigest(const char* text, const char* word) {
  unsigned char padding[64] = {0x80};
  // A null or empty word leaves the padding as standard MD5 has it. strnlen keeps the copy within
  // bytes 10 to 21 of the padding.
  const size_t wordLength = word ? strnlen(word, kWordLength) : 0;
  if (wordLength) std::memcpy(padding + kWordOffset, word, wordLength);

  const size_t length = std::strlen(text);
  const size_t index = length % 64;
  // Padding runs from 1 to 64 bytes and leaves 8 for the bit count. Length 5 gives 51 and one
  // block; length 60 gives 60 and two blocks (128 bytes). A padding that ends before offset 22
  // cuts the word short.
  const size_t padLength = index < 56 ? 56 - index : 120 - index;
  const size_t total = length + padLength + 8;

  Md5State state;
  unsigned char block[64];
  for (size_t offset = 0; offset < total; offset += 64) {
    for (size_t i = 0; i < 64; ++i) {
      const size_t at = offset + i;
      if (at < length) {
        block[i] = static_cast<unsigned char>(text[at]);
      } else if (at < length + padLength) {
        block[i] = padding[at - length];
      } else {
        const uint64_t bits = uint64_t(length) * 8;
        // The bit count goes last, least significant byte first, and counts the text alone without
        // padding or word.
        block[i] = static_cast<unsigned char>(bits >> (8 * (at - length - padLength)));
      }
    }
    state.Transform(block);
  }

  const uint32_t words[4] = {state.a, state.b, state.c, state.d};
  char hex[33];
  for (int i = 0; i < 16; ++i) {
    // Size 3 leaves room for the terminator, which the next pair overwrites; the last one lands in
    // hex[32].
    std::snprintf(hex + i * 2, 3, "%02x", (words[i / 4] >> (8 * (i % 4))) & 0xff);
  }
  return CString(hex);
}
