#pragma once
// An image list of the common controls; bitmaps come along the resource chain.
#include <windows.h>
#include <commctrl.h>

#include "mfc/core/CObject.h"
#include "mfc/WvMfcApi.h"

class CBitmap;
class CDC;

class WVMFC_API CImageList : public CObject {
  DECLARE_DYNAMIC(CImageList)

 public:
  CImageList() = default;
  ~CImageList() override;
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  HIMAGELIST m_hImageList = nullptr;
  operator HIMAGELIST() const { return m_hImageList; }  // NOLINT
  HIMAGELIST GetSafeHandle() const;                       // null for a null object too

  static CImageList* FromHandle(HIMAGELIST list);
  BOOL Attach(HIMAGELIST list);
  HIMAGELIST Detach();
  BOOL DeleteImageList();

  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // Images of width cx cut from one bitmap resource; pixels of colour mask are transparent.
  BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
  int Add(CBitmap* bitmap, CBitmap* mask);
  int Add(CBitmap* bitmap, COLORREF mask);
  int Add(HICON icon);
  BOOL Replace(int image, CBitmap* bitmap, CBitmap* mask);
  BOOL Remove(int image);
  int GetImageCount() const;
  BOOL GetImageInfo(int image, IMAGEINFO* info) const;
  BOOL Draw(CDC* dc, int image, POINT point, UINT style);
  COLORREF SetBkColor(COLORREF color);
  HICON ExtractIcon(int image);
};
