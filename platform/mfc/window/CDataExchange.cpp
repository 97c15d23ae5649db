/*
 * Moves values between a dialog's members and its controls, in the direction set by
 * m_bSaveAndValidate. Most exchanges go through Begin, which stops at once after an earlier
 * failure and otherwise records the control in the shared CDataExchange. Numbers are read as text,
 * and the member is written only if that text is accepted. A refusal shows a message and then
 * calls Fail, which acts on the control recorded last; a DDV call therefore has to follow directly
 * on the DDX call for the same control.
 */
#include "mfc/window/CDataExchange.h"

#include <commctrl.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "mfc/window/CWnd.h"
#include "mfc/app/MessageBoxSeam.h"
#include "mfc/core/TextEdge.h"

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

HWND CDataExchange::PrepareCtrl(int id) {
  HWND control = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), id);
  m_hWndLastControl = control;
  m_bEditLastControl = FALSE;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  // PrepareCtrl clears the edit flag, so the flag has to be set after this call.
  HWND control = PrepareCtrl(id);
  m_bEditLastControl = TRUE;
  return control;
}

// A failure while loading only sets the flag. While saving, the focus also goes to the control
// prepared last, and in an edit control the whole text is selected (0 to -1) so that typing
// replaces it.
void CDataExchange::Fail() {
  m_bFailed = TRUE;
  if (!m_bSaveAndValidate || !m_hWndLastControl) return;
  ::SetFocus(m_hWndLastControl);
  if (m_bEditLastControl) ::SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
}

namespace {

// Prepares the control for one exchange; false skips the call (earlier failure, no control).
bool Begin(CDataExchange* dx, int id, HWND& control, bool edit = false) {
  if (!dx || dx->m_bFailed) return false;
  control = edit ? dx->PrepareEditCtrl(id) : dx->PrepareCtrl(id);
  if (!control) {
    dx->Fail();
    return false;
  }
  return true;
}

void Refuse(CDataExchange* dx, const char* message) {
  AfxMessageBox(message, MB_ICONEXCLAMATION);
  dx->Fail();
}

// A number in an edit control: shown with printf's format, read back with parse, which
// answers false for text that is no number of the member's type.
template <class T, class Parse>
void ExchangeNumber(CDataExchange* dx, int id, T& value, const char* format, Parse parse,
                    const char* refusal) {
  HWND control = nullptr;
  if (!Begin(dx, id, control, true)) return;
  if (!dx->m_bSaveAndValidate) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    ::SetWindowTextW(control, AfxWide(text).c_str());
    return;
  }
  CString text = AfxGetWindowText(control);
  text.TrimLeft();
  text.TrimRight();
  // Empty text must be caught here: the C number functions turn it into 0 with nothing left over,
  // which the parsers would accept. On a refusal the member keeps its old value.
  if (text.IsEmpty() || !parse(static_cast<const char*>(text), value)) Refuse(dx, refusal);
}

// The text is parsed as a long long and then compared with the limits of T, so a number too large
// for T is refused rather than cut off: for a short, 40000 is above 32767. Text after the digits,
// as in "12a", leaves end short of the terminator and is refused too.
template <class T>
void ExchangeSigned(CDataExchange* dx, int id, T& value, long long low, long long high) {
  ExchangeNumber(dx, id, value, "%lld", [&](const char* text, T& out) {
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(text, &end, 10);
    if (*end != '\0' || errno == ERANGE || number < low || number > high) return false;
    out = static_cast<T>(number);
    return true;
  }, "Please enter a whole number.");
}

template <class T>
void ExchangeUnsigned(CDataExchange* dx, int id, T& value, unsigned long long high) {
  ExchangeNumber(dx, id, value, "%llu", [&](const char* text, T& out) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long number = std::strtoull(text, &end, 10);
    // strtoull accepts a minus sign and wraps the result: "-18446744073709551615" would come out
    // as 1, within the limit. The text is already trimmed, so looking at the first character is
    // enough.
    if (text[0] == '-' || *end != '\0' || errno == ERANGE || number > high) return false;
    out = static_cast<T>(number);
    return true;
  }, "Please enter a positive whole number.");
}

// Both limits are allowed values: with 1 to 10, 10 passes and 11 is refused. The format must hold
// two conversions that fit T, the lower limit first.
template <class T>
void CheckRange(CDataExchange* dx, T value, T minValue, T maxValue, const char* format) {
  if (!dx || dx->m_bFailed || !dx->m_bSaveAndValidate) return;
  if (value < minValue || value > maxValue) {
    char message[96];
    std::snprintf(message, sizeof message, format, minValue, maxValue);
    Refuse(dx, message);
  }
}

}  // namespace

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // A control object that already has a window is left alone, so the subclassing happens on the
  // first exchange and later ones pass over it.
  if (!dx || dx->m_bFailed || control.m_hWnd) return;
  HWND window = dx->PrepareCtrl(id);
  if (!window || !control.SubclassWindow(window)) dx->Fail();
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND control = nullptr;
  if (!Begin(dx, id, control, true)) return;
  if (dx->m_bSaveAndValidate) {
    value = AfxGetWindowText(control);
  } else {
    ::SetWindowTextW(control, AfxWide(value).c_str());
  }
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  ExchangeSigned(dx, id, value, INT_MIN, INT_MAX);
}
void DDX_Text(CDataExchange* dx, int id, long& value) {
  ExchangeSigned(dx, id, value, LONG_MIN, LONG_MAX);
}
void DDX_Text(CDataExchange* dx, int id, short& value) {
  ExchangeSigned(dx, id, value, SHRT_MIN, SHRT_MAX);
}
void DDX_Text(CDataExchange* dx, int id, UINT& value) { ExchangeUnsigned(dx, id, value, UINT_MAX); }
void DDX_Text(CDataExchange* dx, int id, DWORD& value) {
  ExchangeUnsigned(dx, id, value, 0xFFFFFFFFull);
}
void DDX_Text(CDataExchange* dx, int id, BYTE& value) { ExchangeUnsigned(dx, id, value, 255); }

void DDX_Text(CDataExchange* dx, int id, double& value) {
  // Fifteen significant digits show 0.1 as "0.1"; seventeen would show 0.10000000000000001.
  ExchangeNumber(dx, id, value, "%.15g", [](const char* text, double& out) {
    char* end = nullptr;
    const double number = std::strtod(text, &end);
    if (*end != '\0') return false;
    out = number;
    return true;
  }, "Please enter a number.");
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND control = nullptr;
  if (!Begin(dx, id, control)) return;
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessageW(control, BM_GETCHECK, 0, 0));
  } else {
    ::SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

// Each sibling window up to the next WS_GROUP takes an index, so the group must hold nothing but
// its radio buttons. With the third button checked, saving counts 0, 1, 2 and stores 2. Loading
// checks the button at the index and clears the others; -1 matches no index and clears them all.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND first = nullptr;
  if (!Begin(dx, id, first)) return;
  if (dx->m_bSaveAndValidate) value = -1;
  // The group runs from the first button to the next control with WS_GROUP.
  int index = 0;
  for (HWND control = first; control; control = ::GetWindow(control, GW_HWNDNEXT), ++index) {
    // The first button is exempt, since it normally carries WS_GROUP itself and would end the walk
    // at once.
    if (control != first && (::GetWindowLongPtrW(control, GWL_STYLE) & WS_GROUP)) break;
    if (dx->m_bSaveAndValidate) {
      if (value < 0 && ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      ::SendMessageW(control, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
}

// No selection is -1 in both directions: CB_ERR has that value, and setting -1 clears the
// selection.
void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  HWND control = nullptr;
  if (!Begin(dx, id, control)) return;
  if (dx->m_bSaveAndValidate) {
    index = static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0));
  } else {
    ::SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

namespace {
// Loading searches the list from its start (-1) and selects the match. CB_FINDSTRING takes an item
// that begins with the text, so "Cam" finds "Camera 1", while CB_FINDSTRINGEXACT needs the whole
// item. Without a match, a drop-down list keeps the selection it had.
void ExchangeComboText(CDataExchange* dx, int id, CString& value, UINT findMessage) {
  HWND control = nullptr;
  if (!Begin(dx, id, control)) return;
  if (dx->m_bSaveAndValidate) {
    value = AfxGetWindowText(control);
    return;
  }
  const std::wstring wide = AfxWide(value);
  const LRESULT found = ::SendMessageW(control, findMessage, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(wide.c_str()));
  if (found != CB_ERR) {
    ::SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
  } else if ((::GetWindowLongPtrW(control, GWL_STYLE) & 0x3) != CBS_DROPDOWNLIST) {
    ::SetWindowTextW(control, wide.c_str());  // a combo with an edit shows any text
  }
}
}  // namespace

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
  ExchangeComboText(dx, id, value, CB_FINDSTRING);
}

void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) {
  ExchangeComboText(dx, id, value, CB_FINDSTRINGEXACT);
}

void DDX_Slider(CDataExchange* dx, int id, int& value) {
  HWND control = nullptr;
  if (!Begin(dx, id, control)) return;
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessageW(control, TBM_GETPOS, 0, 0));
  } else {
    ::SendMessageW(control, TBM_SETPOS, TRUE, value);
  }
}

void DDX_DateTimeCtrl(CDataExchange* dx, int id, CTime& value) {
  HWND control = nullptr;
  if (!Begin(dx, id, control)) return;
  SYSTEMTIME time{};
  if (dx->m_bSaveAndValidate) {
    // A picker set to no date answers GDT_NONE, and the member then keeps its old value.
    if (::SendMessageW(control, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) == GDT_VALID) {
      value = CTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
    }
    return;
  }
  time.wYear = static_cast<WORD>(value.GetYear());
  time.wMonth = static_cast<WORD>(value.GetMonth());
  time.wDay = static_cast<WORD>(value.GetDay());
  time.wHour = static_cast<WORD>(value.GetHour());
  time.wMinute = static_cast<WORD>(value.GetMinute());
  time.wSecond = static_cast<WORD>(value.GetSecond());
  ::SendMessageW(control, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

void DDX_IPAddress(CDataExchange* dx, int id, DWORD& value) {
  HWND control = nullptr;
  if (!Begin(dx, id, control)) return;
  if (dx->m_bSaveAndValidate) {
    ::SendMessageW(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&value));
  } else {
    ::SendMessageW(control, IPM_SETADDRESS, 0, static_cast<LPARAM>(value));
  }
}

// Loading limits typing in the edit control prepared last; the combo exchanges don't set the edit
// flag, so their text is checked on saving only. Saving counts UTF-16 units: "摄像机" is 3, though it
// takes 9 bytes in UTF-8.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
  if (!dx || dx->m_bFailed) return;
  if (!dx->m_bSaveAndValidate) {
    if (dx->m_hWndLastControl && dx->m_bEditLastControl) {
      ::SendMessageW(dx->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
    }
    return;
  }
  // Counted in characters as the user typed them, not in UTF-8 bytes.
  if (static_cast<int>(AfxWide(value).size()) > maxChars) {
    char message[96];
    std::snprintf(message, sizeof message, "Enter no more than %d characters.", maxChars);
    Refuse(dx, message);
  }
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
  CheckRange(dx, value, minValue, maxValue, "Please enter a whole number from %d to %d.");
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue) {
  CheckRange(dx, value, minValue, maxValue, "Please enter a whole number from %u to %u.");
}
