#pragma once
// A font; face names are UTF-8 and reach the system through the wide functions.
#include "mfc/gdi/CGdiObject.h"

class CDC;

class WVMFC_API CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)

 public:
  CFont() = default;
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight,
                  BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                  BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const char* faceName);
  // lfFaceName holds UTF-8.
  BOOL CreateFontIndirect(const LOGFONTA* font);
  BOOL CreateFontIndirect(const LOGFONTW* font);
  // pointSize in tenths of a point, for the screen (or dc).
  BOOL CreatePointFont(int pointSize, const char* faceName, CDC* dc = nullptr);
  // lfFaceName as UTF-8.
  int GetLogFont(LOGFONTA* font) const;
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }  // NOLINT
  static CFont* FromHandle(HFONT font);
};
