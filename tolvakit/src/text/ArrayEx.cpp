/*
 * Keeps a block of pointers whose capacity may exceed its size, so that appending rarely
 * reallocates. Add and SetAtGrow both go through SetSize, which leaves the array unchanged when
 * memory runs out; SetAtGrow then finds the index still out of range, logs it and stores nothing.
 */
#include "ArrayEx.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "LogSink.h"

namespace tolvakit {

CArrayEx::~CArrayEx() { delete[] data_; }

void CArrayEx::SetSize(int32_t count, int32_t growBy) {
  if (growBy != -1) growBy_ = growBy;
  if (count <= 0) {
    delete[] data_;
    data_ = nullptr;
    size_ = capacity_ = 0;
    return;
  }
  if (!data_) {
    data_ = new (std::nothrow) void*[count];
    if (!data_) return;
    size_ = capacity_ = count;
    return;
  }
  if (count > capacity_) {
    int32_t step = growBy_;
    if (step == 0) step = std::min<int32_t>(1024, std::max<int32_t>(4, size_ / 8));
    // The sum is made in 64 bits and capped, so it cannot overflow. With a growBy of 0, going from
    // 100 full slots to 101 gives a step of 100 / 8 = 12 and a capacity of 112.
    const int32_t capacity = static_cast<int32_t>(std::max<int64_t>(count, std::min<int64_t>(INT32_MAX, int64_t(capacity_) + step)));
    void** data = new (std::nothrow) void*[capacity];
    if (!data) return;
    std::memcpy(data, data_, sizeof(void*) * static_cast<size_t>(size_));
    delete[] data_;
    data_ = data;
    capacity_ = capacity;
  }
  size_ = count;
}

void CArrayEx::SetAtGrow(int32_t index, void* pointer) {
  // INT32_MAX is left out because index + 1 would overflow.
  if (index >= size_ && index >= 0 && index < INT32_MAX) SetSize(index + 1);
  if (!data_ || index < 0 || index >= size_) {
    TK_LOG(kLogFailure, "m_pData=0x%x,nIndex=%d,m_nSize=%d", static_cast<unsigned>(reinterpret_cast<uintptr_t>(data_)),
           index, size_);
    return;
  }
  data_[index] = pointer;
}

int32_t CArrayEx::Add(void* pointer) {
  const int32_t index = size_;
  SetAtGrow(index, pointer);
  return index;
}

void* CArrayEx::GetAt(int32_t index) const {
  if (!data_ || index < 0 || index >= size_) {
    TK_LOG(kLogFailure, "nIndex=%d,m_nSize=%d,m_pData=0x%x", index, size_,
           static_cast<unsigned>(reinterpret_cast<uintptr_t>(data_)));
    return nullptr;
  }
  return data_[index];
}

}  // namespace tolvakit
