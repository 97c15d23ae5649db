#pragma once
// A map from text to CObject*, over std::map. The map does not own the objects it points to.
#include <map>
#include <string>

#include "mfc/core/CObject.h"
#include "mfc/core/CString.h"

// An iteration position; null before the first and after the last entry.
using POSITION = void*;

class CMapStringToOb {
 public:
  int GetCount() const { return static_cast<int>(entries_.size()); }
  int GetSize() const { return GetCount(); }
  bool IsEmpty() const { return entries_.empty(); }

  bool Lookup(const char* key, CObject*& value) const;
  void SetAt(const char* key, CObject* value);
  // The slot for key, made (holding null) when absent.
  CObject*& operator[](const char* key);
  bool RemoveKey(const char* key);
  void RemoveAll() { entries_.clear(); }

  // Iteration in key order; removing the entry just returned is allowed.
  POSITION GetStartPosition() const;
  void GetNextAssoc(POSITION& position, CString& key, CObject*& value) const;

 private:
  using Entries = std::map<std::string, CObject*>;
  Entries entries_;
};
