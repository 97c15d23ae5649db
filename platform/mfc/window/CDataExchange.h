#pragma once
// Data exchange between a dialog's members and its controls (UpdateData / DoDataExchange).
// Loading (m_bSaveAndValidate FALSE) writes members into controls; saving reads them back and
// validates. The first failure tells the user (message box), puts the focus on the control,
// marks the exchange failed and makes the remaining DDX calls of that exchange do nothing, so
// UpdateData returns FALSE.
#include <windows.h>

#include "mfc/core/CString.h"
#include "mfc/core/CTime.h"
#include "mfc/WvMfcApi.h"

class CWnd;

class WVMFC_API CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate);

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  BOOL m_bFailed = FALSE;
  HWND m_hWndLastControl = nullptr;
  BOOL m_bEditLastControl = FALSE;

  // The control's handle (remembered for Fail); null when the dialog has no such control.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Marks the exchange failed and puts the focus on the last prepared control.
  void Fail();
};

// A member control object attached to (subclassing) the dialog's control.
WVMFC_API void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// Texts and numbers of edit controls (any control's window text).
WVMFC_API void DDX_Text(CDataExchange* dx, int id, CString& value);
WVMFC_API void DDX_Text(CDataExchange* dx, int id, int& value);
WVMFC_API void DDX_Text(CDataExchange* dx, int id, UINT& value);
WVMFC_API void DDX_Text(CDataExchange* dx, int id, long& value);
WVMFC_API void DDX_Text(CDataExchange* dx, int id, DWORD& value);
WVMFC_API void DDX_Text(CDataExchange* dx, int id, short& value);
WVMFC_API void DDX_Text(CDataExchange* dx, int id, BYTE& value);
WVMFC_API void DDX_Text(CDataExchange* dx, int id, double& value);
// Check box state: BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
WVMFC_API void DDX_Check(CDataExchange* dx, int id, int& value);
// Index of the checked radio button of the group that starts at id (-1: none).
WVMFC_API void DDX_Radio(CDataExchange* dx, int id, int& value);
// Combo box: selected index, or selected/typed text.
WVMFC_API void DDX_CBIndex(CDataExchange* dx, int id, int& index);
WVMFC_API void DDX_CBString(CDataExchange* dx, int id, CString& value);
WVMFC_API void DDX_CBStringExact(CDataExchange* dx, int id, CString& value);
// Slider position.
WVMFC_API void DDX_Slider(CDataExchange* dx, int id, int& value);
// Date-time picker value.
WVMFC_API void DDX_DateTimeCtrl(CDataExchange* dx, int id, CTime& value);
// IP address control value (first field in the high byte).
WVMFC_API void DDX_IPAddress(CDataExchange* dx, int id, DWORD& value);

// Validation, after the matching DDX call (saving only).
WVMFC_API void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
WVMFC_API void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
WVMFC_API void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue);
