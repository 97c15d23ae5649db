/*
 * Builds fonts from separate parameters, a LOGFONT or a point size, turning UTF-8 face names into
 * the fixed wide array the system expects. The creating calls end in the CreateFontIndirect
 * overload that takes a LOGFONTW, the one place that drops the old font and attaches the new.
 * GetLogFont goes the other way, from the wide record back to UTF-8.
 */
#include "mfc/gdi/CFont.h"

#include <cstring>

#include "mfc/gdi/AfxTempGdi.h"
#include "mfc/gdi/CDC.h"
#include "mfc/core/TextEdge.h"

IMPLEMENT_DYNAMIC(CFont, CGdiObject)

namespace {

// Copies at most LF_FACESIZE - 1 (31) wide characters so that the terminator fits; a longer name
// is cut.
void CopyFace(const char* utf8, WCHAR (&face)[LF_FACESIZE]) {
  const std::wstring wide = AfxWide(utf8);
  const size_t length = wide.size() < LF_FACESIZE - 1 ? wide.size() : LF_FACESIZE - 1;
  wmemcpy(face, wide.c_str(), length);
  face[length] = L'\0';
}

}  // namespace

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                       BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                       const char* faceName) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfEscapement = escapement;
  font.lfOrientation = orientation;
  font.lfWeight = weight;
  font.lfItalic = italic;
  font.lfUnderline = underline;
  font.lfStrikeOut = strikeOut;
  font.lfCharSet = charSet;
  font.lfOutPrecision = outPrecision;
  font.lfClipPrecision = clipPrecision;
  font.lfQuality = quality;
  font.lfPitchAndFamily = pitchAndFamily;
  CopyFace(faceName, font.lfFaceName);
  return CreateFontIndirect(&font);
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* font) {
  if (!font) return FALSE;
  LOGFONTW wide{};
  // The fields before lfFaceName have the same layout in both structures, so one copy carries them
  // over.
  memcpy(&wide, font, offsetof(LOGFONTA, lfFaceName));
  // The extra byte keeps face terminated even when lfFaceName fills its 32 bytes without a null.
  char face[LF_FACESIZE + 1] = {};
  memcpy(face, font->lfFaceName, LF_FACESIZE);
  CopyFace(face, wide.lfFaceName);
  return CreateFontIndirect(&wide);
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* font) {
  DeleteObject();
  return font ? Attach(::CreateFontIndirectW(font)) : FALSE;
}

BOOL CFont::CreatePointFont(int pointSize, const char* faceName, CDC* dc) {
  HDC screen = dc ? dc->m_hDC : ::GetDC(nullptr);
  const int pixelsPerInch = ::GetDeviceCaps(screen, LOGPIXELSY);
  if (!dc) ::ReleaseDC(nullptr, screen);
  LOGFONTW font{};
  // A point is 1/72 inch, so tenths of a point divide by 720: 90 at 96 pixels per inch is 90 * 96
  // / 720 = 12. The minus sign asks for character height rather than cell height.
  font.lfHeight = -MulDiv(pointSize, pixelsPerInch, 720);
  font.lfCharSet = DEFAULT_CHARSET;
  CopyFace(faceName, font.lfFaceName);
  return CreateFontIndirect(&font);
}

int CFont::GetLogFont(LOGFONTA* font) const {
  LOGFONTW wide{};
  const int size = GetObject(sizeof wide, &wide);
  if (!size || !font) return 0;
  memcpy(font, &wide, offsetof(LOGFONTA, lfFaceName));
  const CString face = AfxUtf8(wide.lfFaceName);
  strncpy(font->lfFaceName, face, LF_FACESIZE - 1);
  font->lfFaceName[LF_FACESIZE - 1] = '\0';
  return sizeof *font;
}

CFont* CFont::FromHandle(HFONT font) { return AfxTempGdiObject<CFont>(font); }
