/*
 * Answers type questions at run time by following a chain of class records from the object's own
 * record to the root, whose base is null. CObject's virtual GetRuntimeClass supplies the starting
 * record.
 */
#include "mfc/core/CObject.h"

#include <cstring>

const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFFu, nullptr, nullptr};

CObject* CRuntimeClass::CreateObject() const {
  return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  if (!base) return false;
  for (const CRuntimeClass* type = this; type; type = type->m_pBaseClass) {
    // Equal names also match, so two separate records of one class count as the same.
    if (type == base || std::strcmp(type->m_lpszClassName, base->m_lpszClassName) == 0) return true;
  }
  return false;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* type) const {
  return GetRuntimeClass()->IsDerivedFrom(type);
}

bool CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFFu; }
