/*
 * Keeps one GDI handle through attaching, detaching and deletion. Attach refuses a null handle or
 * a second one, so a creating call first runs DeleteObject, which detaches the handle before
 * deleting it and so leaves m_hObject null.
 */
#include "mfc/gdi/CGdiObject.h"

#include "mfc/gdi/AfxTempGdi.h"

IMPLEMENT_DYNAMIC(CGdiObject, CObject)

CGdiObject::~CGdiObject() { DeleteObject(); }

HGDIOBJ CGdiObject::GetSafeHandle() const { return this ? m_hObject : nullptr; }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) { return AfxTempGdiObject<CGdiObject>(handle); }

BOOL CGdiObject::Attach(HGDIOBJ handle) {
  if (!handle || m_hObject) return FALSE;
  m_hObject = handle;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ handle = m_hObject;
  m_hObject = nullptr;
  return handle;
}

BOOL CGdiObject::DeleteObject() { return m_hObject ? ::DeleteObject(Detach()) : FALSE; }

int CGdiObject::GetObject(int size, void* buffer) const {
  return m_hObject ? ::GetObjectW(m_hObject, size, buffer) : 0;
}

UINT CGdiObject::GetObjectType() const { return m_hObject ? ::GetObjectType(m_hObject) : 0; }

BOOL CGdiObject::CreateStockObject(int index) {
  // Stock objects are never deleted, so they are not owned.
  HGDIOBJ stock = ::GetStockObject(index);
  // Checked before DeleteObject, so a bad index leaves the present object in place.
  if (!stock) return FALSE;
  DeleteObject();
  return Attach(stock);
}
