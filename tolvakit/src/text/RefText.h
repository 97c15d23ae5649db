#pragma once
// A reference-counted text: copies share one block, so request texts travel without being
// copied; a change to a shared text first gives it a block of its own.
#include <atomic>
#include <cstdint>
#include <cstdio>  // the printf format checking macro

namespace tolvakit {

class CRefText {
 public:
  CRefText() = default;
  CRefText(const char* text);  // NOLINT: texts convert as they do for any string
  CRefText(const CRefText& other);
  CRefText& operator=(const CRefText& other);
  CRefText& operator=(const char* text);
  ~CRefText() { Release(); }

  // The text, "" when empty.
  const char* Text() const { return block_ ? block_->data : ""; }
  int32_t Length() const;
  // The byte at position, 0 outside 0 to Length() - 1.
  char CharAt(int32_t position) const;
  bool IsEmpty() const { return Length() == 0; }
  // How many holders share this text's block (0 when empty).
  int32_t ShareCount() const { return block_ ? block_->references.load() : 0; }
  int32_t Capacity() const { return block_ ? block_->capacity : 0; }

  static CRefText Concat(const CRefText& a, const CRefText& b);
  // Replaces every occurrence of from by to; returns how many. Nothing happens for an empty
  // text, an empty from, or from equal to to.
  int32_t Replace(const char* from, const char* to);
  // At most 4095 characters; an empty format leaves the text as it is.
  void Format(const char* format, ...) __attribute__((format(__MINGW_PRINTF_FORMAT, 2, 3)));

 private:
  struct Block {
    char* data;
    std::atomic<int32_t> references;
    int32_t capacity;
  };

  static Block* NewBlock(int32_t capacity);
  void Assign(const char* text, int32_t length);
  void Release();

  Block* block_ = nullptr;
  int32_t reserve_ = 0;  // added to every allocation
};

}  // namespace tolvakit
