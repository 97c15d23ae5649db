#pragma once
// A growable array of CString, over std::vector. Indexes must be in range (std::out_of_range).
#include <vector>

#include "mfc/core/CString.h"

class CStringArray {
 public:
  int GetSize() const { return static_cast<int>(items_.size()); }
  int GetCount() const { return GetSize(); }
  bool IsEmpty() const { return items_.empty(); }

  const CString& GetAt(int index) const { return items_.at(static_cast<size_t>(index)); }
  CString& ElementAt(int index) { return items_.at(static_cast<size_t>(index)); }
  const CString& operator[](int index) const { return GetAt(index); }
  CString& operator[](int index) { return ElementAt(index); }
  void SetAt(int index, const CString& text) { ElementAt(index) = text; }

  // Appends; returns the new element's index.
  int Add(const CString& text);
  // Inserts count copies of text before index (index == GetSize() appends).
  void InsertAt(int index, const CString& text, int count = 1);
  // Inserts all of other before index, in one move.
  void InsertAt(int index, const CStringArray* other);
  void RemoveAt(int index, int count = 1);
  void RemoveAll() { items_.clear(); }

 private:
  std::vector<CString> items_;
};
