#pragma once
// Owner of one GDI object handle (pen, brush, font, bitmap, region); the object is deleted with
// its owner unless detached. FromHandle wraps a handle the caller does not own in a temporary
// object that never deletes it.
#include <windows.h>

#include "mfc/core/CObject.h"
#include "mfc/WvMfcApi.h"

class WVMFC_API CGdiObject : public CObject {
  DECLARE_DYNAMIC(CGdiObject)

 public:
  CGdiObject() = default;
  ~CGdiObject() override;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ m_hObject = nullptr;
  operator HGDIOBJ() const { return m_hObject; }  // NOLINT
  HGDIOBJ GetSafeHandle() const;  // null for a null object too

  static CGdiObject* FromHandle(HGDIOBJ handle);
  BOOL Attach(HGDIOBJ handle);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  int GetObject(int size, void* buffer) const;
  UINT GetObjectType() const;
  BOOL CreateStockObject(int index);
};
