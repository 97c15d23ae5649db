/*
 * Wraps a common-controls image list: the creating calls replace the held list through
 * DeleteImageList and Attach, and the picture calls pass straight to the ImageList functions on
 * m_hImageList. Attach records nothing in the temporary map, so a list attached to one object can
 * still get a separate wrapper from FromHandle.
 */
#include "mfc/gdi/CImageList.h"

#include "mfc/core/AfxState.h"
#include "mfc/gdi/CBitmap.h"
#include "mfc/gdi/CDC.h"

IMPLEMENT_DYNAMIC(CImageList, CObject)

CImageList::~CImageList() { DeleteImageList(); }

HIMAGELIST CImageList::GetSafeHandle() const { return this ? m_hImageList : nullptr; }

CImageList* CImageList::FromHandle(HIMAGELIST list) {
  if (!list) return nullptr;
  AfxTempMap<CImageList>& temps = AfxGetThreadState().tempImageLists;
  // A handle already wrapped gives the same object again instead of a second wrapper.
  if (CImageList* found = temps.Find(list)) return found;
  CImageList* object = new CImageList;
  object->m_hImageList = list;
  return temps.Put(list, object);
}

BOOL CImageList::Attach(HIMAGELIST list) {
  if (!list || m_hImageList) return FALSE;
  m_hImageList = list;
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST list = m_hImageList;
  m_hImageList = nullptr;
  return list;
}

BOOL CImageList::DeleteImageList() {
  return m_hImageList ? ImageList_Destroy(Detach()) : FALSE;
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  AfxInitCommonControlsOnce();
  DeleteImageList();
  return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

// Makes a list as high as the bitmap, with room for as many images as fit its width: 48 pixels at
// cx 16 give 48 / 16 = 3. The list copies the pixels, so the local bitmap may go on return.
BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(bitmapId)) return FALSE;
  BITMAP info{};
  // cx is checked before it divides; up to here a failure leaves the earlier list untouched.
  if (!bitmap.GetBitmap(&info) || cx <= 0) return FALSE;
  if (!Create(cx, info.bmHeight, ILC_COLOR24 | ILC_MASK, info.bmWidth / cx, grow)) return FALSE;
  // ImageList_AddMasked returns the index of the first new image, or -1 on failure.
  return Add(&bitmap, mask) >= 0;
}

int CImageList::Add(CBitmap* bitmap, CBitmap* mask) {
  return ImageList_Add(m_hImageList, static_cast<HBITMAP>(bitmap->GetSafeHandle()),
                       static_cast<HBITMAP>(mask->GetSafeHandle()));
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask) {
  return ImageList_AddMasked(m_hImageList, static_cast<HBITMAP>(bitmap->GetSafeHandle()), mask);
}

int CImageList::Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }

BOOL CImageList::Replace(int image, CBitmap* bitmap, CBitmap* mask) {
  return ImageList_Replace(m_hImageList, image, static_cast<HBITMAP>(bitmap->GetSafeHandle()),
                           static_cast<HBITMAP>(mask->GetSafeHandle()));
}

BOOL CImageList::Remove(int image) { return ImageList_Remove(m_hImageList, image); }
int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
BOOL CImageList::GetImageInfo(int image, IMAGEINFO* info) const {
  return ImageList_GetImageInfo(m_hImageList, image, info);
}
BOOL CImageList::Draw(CDC* dc, int image, POINT point, UINT style) {
  return ImageList_Draw(m_hImageList, image, dc->GetSafeHdc(), point.x, point.y, style);
}
COLORREF CImageList::SetBkColor(COLORREF color) { return ImageList_SetBkColor(m_hImageList, color); }
// The icon is a new one that the caller must destroy.
HICON CImageList::ExtractIcon(int image) { return ImageList_GetIcon(m_hImageList, image, ILD_NORMAL); }
