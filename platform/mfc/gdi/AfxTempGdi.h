#pragma once
// Temporary typed wrappers of GDI handles (CFont::FromHandle and the like), kept per thread.
#include "mfc/core/AfxState.h"
#include "mfc/gdi/CGdiObject.h"

template <class T, class H>
T* AfxTempGdiObject(H handle) {
  if (!handle) return nullptr;
  AfxTempMap<CGdiObject>& temps = AfxGetThreadState().tempGdiObjects;
  if (T* typed = dynamic_cast<T*>(temps.Find(handle))) return typed;
  T* object = new T;
  object->m_hObject = handle;
  temps.Put(handle, object);
  return object;
}
