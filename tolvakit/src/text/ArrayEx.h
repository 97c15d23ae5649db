#pragma once
// A growable array of pointers. The array does not own what its slots point to: its users free
// those before emptying it. Out-of-range accesses are logged and refused.
#include <cstdint>

namespace tolvakit {

class CArrayEx {
 public:
  CArrayEx() = default;
  ~CArrayEx();
  CArrayEx(const CArrayEx&) = delete;
  CArrayEx& operator=(const CArrayEx&) = delete;

  // Count 0 frees the array. A growBy of -1 keeps the current one; a growBy of 0 grows by an
  // eighth of the size (4 to 1024). New slots are not cleared.
  void SetSize(int32_t count, int32_t growBy = -1);
  void SetAtGrow(int32_t index, void* pointer);
  int32_t Add(void* pointer);
  // Null when the index is out of range.
  void* GetAt(int32_t index) const;
  int32_t GetSize() const { return size_; }
  int32_t GetCapacity() const { return capacity_; }
  void RemoveAll() { SetSize(0); }

 private:
  void** data_ = nullptr;
  int32_t size_ = 0;
  int32_t capacity_ = 0;
  int32_t growBy_ = 10;
};

}  // namespace tolvakit
