#pragma once
// Root of the classes that carry run-time class information and can store themselves in an
// archive (DECLARE_SERIAL / IMPLEMENT_SERIAL in RuntimeClass.h).
#include "mfc/core/RuntimeClass.h"

class CArchive;

class CObject {
 public:
  virtual ~CObject() = default;

  virtual const CRuntimeClass* GetRuntimeClass() const;
  // Stores the object into, or loads it from, the archive. The root stores nothing.
  virtual void Serialize(CArchive& archive);

  bool IsKindOf(const CRuntimeClass* type) const;
  bool IsSerializable() const;

  static const CRuntimeClass classCObject;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};
