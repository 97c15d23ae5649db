/*
 * Looks up, stores and walks object pointers by text, with a null key treated as the empty one. A
 * POSITION is the address of a map entry, which std::map keeps stable while other entries come and
 * go.
 */
#include "mfc/core/CMapStringToOb.h"

namespace {

using Entry = std::map<std::string, CObject*>::value_type;

}  // namespace

bool CMapStringToOb::Lookup(const char* key, CObject*& value) const {
  const auto found = entries_.find(key ? key : "");
  if (found == entries_.end()) return false;
  value = found->second;
  return true;
}

void CMapStringToOb::SetAt(const char* key, CObject* value) { entries_[key ? key : ""] = value; }

CObject*& CMapStringToOb::operator[](const char* key) { return entries_[key ? key : ""]; }

bool CMapStringToOb::RemoveKey(const char* key) { return entries_.erase(key ? key : "") > 0; }

POSITION CMapStringToOb::GetStartPosition() const {
  if (entries_.empty()) return nullptr;
  return const_cast<Entry*>(&*entries_.begin());
}

void CMapStringToOb::GetNextAssoc(POSITION& position, CString& key, CObject*& value) const {
  if (!position) return;
  const auto* entry = static_cast<const Entry*>(position);
  key = CString(entry->first);
  value = entry->second;
  // The position moves on before returning, so the caller may remove the entry just returned, but
  // not the one now pointed to.
  const auto next = entries_.upper_bound(entry->first);
  position = next == entries_.end() ? nullptr : const_cast<Entry*>(&*next);
}
