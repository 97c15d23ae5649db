/*
 * Holds text in heap blocks with a share count, freed by whichever holder brings the count to
 * zero. Copying adds a holder, while Assign, Replace and Format leave the other holders' text
 * untouched, by moving to a new block or by writing in place only when there is a single holder.
 * An empty text has no block at all.
 */
#include "RefText.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace tolvakit {

CRefText::Block* CRefText::NewBlock(int32_t capacity) {
  if (capacity <= 0) return nullptr;
  // The zero fill supplies the terminating NUL, as Assign copies only the characters.
  char* data = new (std::nothrow) char[capacity]();
  if (!data) return nullptr;
  Block* block = new (std::nothrow) Block;
  if (!block) {
    delete[] data;
    return nullptr;
  }
  block->data = data;
  block->references = 1;
  block->capacity = capacity;
  return block;
}

CRefText::CRefText(const char* text) { Assign(text, text ? static_cast<int32_t>(std::strlen(text)) : 0); }

CRefText::CRefText(const CRefText& other) : block_(other.block_), reserve_(other.reserve_) {
  if (block_) ++block_->references;
}

CRefText& CRefText::operator=(const CRefText& other) {
  // Without this check, assigning a sole holder to itself would free the block and then use it.
  if (other.block_ == block_) return *this;
  Release();
  block_ = other.block_;
  if (block_) ++block_->references;
  return *this;
}

CRefText& CRefText::operator=(const char* text) {
  // The text may live in this very block: keep it until the copy is made.
  Block* old = block_;
  block_ = nullptr;
  Assign(text, text ? static_cast<int32_t>(std::strlen(text)) : 0);
  if (old && --old->references <= 0) {
    delete[] old->data;
    delete old;
  }
  return *this;
}

void CRefText::Assign(const char* text, int32_t length) {
  // The old block may be freed here, so text must not point into it unless another holder keeps
  // it.
  Release();
  if (!text || length <= 0) return;
  block_ = NewBlock(length + 1 + reserve_);
  if (block_) std::memcpy(block_->data, text, static_cast<size_t>(length));
}

void CRefText::Release() {
  if (!block_) return;
  if (--block_->references <= 0) {
    delete[] block_->data;
    delete block_;
  }
  block_ = nullptr;
}

int32_t CRefText::Length() const { return block_ ? static_cast<int32_t>(strnlen(block_->data, block_->capacity)) : 0; }

char CRefText::CharAt(int32_t position) const {
  return position >= 0 && position < Length() ? block_->data[position] : '\0';
}

CRefText CRefText::Concat(const CRefText& a, const CRefText& b) {
  std::string joined = std::string(a.Text()) + b.Text();
  CRefText result;
  result.Assign(joined.data(), static_cast<int32_t>(joined.size()));
  return result;
}

int32_t CRefText::Replace(const char* from, const char* to) {
  if (!from || !*from || !block_ || Length() == 0) return 0;
  if (!to) to = "";
  if (std::strcmp(from, to) == 0) return 0;
  const std::string text(block_->data, static_cast<size_t>(Length()));
  const size_t fromLength = std::strlen(from);
  std::string result;
  int32_t count = 0;
  size_t at = 0;
  // The search resumes in the original text after each match, so inserted text is never searched
  // again: replacing "a" by "aa" in "aba" gives "aabaa" and a count of 2.
  for (size_t found; (found = text.find(from, at)) != std::string::npos; at = found + fromLength) {
    result.append(text, at, found - at).append(to);
    ++count;
  }
  if (count == 0) return 0;
  result.append(text, at, std::string::npos);

  // The block becomes this holder's own; it keeps the old capacity unless the text outgrew it.
  const int32_t needed = static_cast<int32_t>(result.size()) + 1 + reserve_;
  const int32_t capacity = needed > block_->capacity ? needed : block_->capacity;
  if (block_->references > 1 || capacity > block_->capacity) {
    // Allocated before the old block is released, so a failure leaves the text as it was.
    Block* own = NewBlock(capacity);
    if (!own) return 0;
    Release();
    block_ = own;
  } else {
    // Clearing the whole block keeps a shorter result terminated, with no remains of the old text
    // behind it.
    std::memset(block_->data, 0, static_cast<size_t>(block_->capacity));
  }
  std::memcpy(block_->data, result.data(), result.size());
  return count;
}

void CRefText::Format(const char* format, ...) {
  if (!format || !*format) return;
  // Formatting into a separate buffer lets the arguments point into this very text.
  char buffer[4096];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  *this = buffer;
}

}  // namespace tolvakit
