#pragma once
// A tooltip control. Tool texts are UTF-8 (or a string id); owners that want tips shown for
// their windows pass their mouse messages on with RelayEvent (from PreTranslateMessage).
#include <windows.h>
#include <commctrl.h>

#include "mfc/core/CString.h"
#include "mfc/window/CWnd.h"

class WVMFC_API CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)

 public:
  CToolTipCtrl() = default;
  BOOL Create(CWnd* parent, DWORD style = 0);

  // A tool for a rectangle of window (rect given, id toolId) or for the whole window (rect
  // null, toolId 0). text may be LPSTR_TEXTCALLBACK.
  BOOL AddTool(CWnd* window, const char* text, LPCRECT rect = nullptr, UINT_PTR toolId = 0);
  BOOL AddTool(CWnd* window, UINT textId, LPCRECT rect = nullptr, UINT_PTR toolId = 0);
  void DelTool(CWnd* window, UINT_PTR toolId = 0);
  void UpdateTipText(const char* text, CWnd* window, UINT_PTR toolId = 0);
  CString GetText(CWnd* window, UINT_PTR toolId = 0) const;
  void SetToolRect(CWnd* window, UINT_PTR toolId, LPCRECT rect);
  int GetToolCount() const;
  void Activate(BOOL activate);
  void RelayEvent(MSG* msg);
  int SetMaxTipWidth(int width);
  void SetDelayTime(UINT delay);
  void SetDelayTime(DWORD duration, int time);
  void SetTipBkColor(COLORREF color);
  void SetTipTextColor(COLORREF color);
  void Pop();
};
