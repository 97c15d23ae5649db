/*
 * Carries out the array's insertions and removals after checking the position, so a bad index
 * throws before anything is changed.
 */
#include "mfc/core/CStringArray.h"

#include <stdexcept>

namespace {

size_t CheckedPosition(int index, size_t size) {
  // An index equal to the size passes, since inserting there appends.
  if (index < 0 || static_cast<size_t>(index) > size) throw std::out_of_range("CStringArray index");
  return static_cast<size_t>(index);
}

}  // namespace

int CStringArray::Add(const CString& text) {
  items_.push_back(text);
  return GetSize() - 1;
}

void CStringArray::InsertAt(int index, const CString& text, int count) {
  const size_t at = CheckedPosition(index, items_.size());
  if (count > 0) items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), static_cast<size_t>(count), text);
}

void CStringArray::InsertAt(int index, const CStringArray* other) {
  const size_t at = CheckedPosition(index, items_.size());
  // A vector cannot insert a range of its own elements, so passing the array itself changes
  // nothing, as null does.
  if (!other || other == this) return;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), other->items_.begin(),
                other->items_.end());
}

void CStringArray::RemoveAt(int index, int count) {
  const size_t at = CheckedPosition(index, items_.size());
  if (count <= 0) return;
  // Added as size_t, where a large count cannot overflow. With 5 items, RemoveAt(3, 2) reaches 5
  // and passes; RemoveAt(3, 3) throws.
  if (at + static_cast<size_t>(count) > items_.size()) throw std::out_of_range("CStringArray count");
  const auto first = items_.begin() + static_cast<std::ptrdiff_t>(at);
  items_.erase(first, first + count);
}
