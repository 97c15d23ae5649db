/*
 * Drives a trackbar window by turning method calls into TBM_ messages sent to m_hWnd. The object
 * keeps no copy of the range, position or step sizes, so the getters ask the window and see
 * wherever the user has dragged the thumb. Create has to succeed before the other calls, since
 * they need that window to answer.
 */
#include "mfc/controls/CSliderCtrl.h"

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("msctls_trackbar32", nullptr, style, rect, parent, id);
}
// Only the second message carries redraw, so changing both ends repaints at most once. Sending the
// limits separately lets each keep its full int width.
void CSliderCtrl::SetRange(int minimum, int maximum, BOOL redraw) {
  ::SendMessageW(m_hWnd, TBM_SETRANGEMIN, FALSE, minimum);
  ::SendMessageW(m_hWnd, TBM_SETRANGEMAX, redraw, maximum);
}
void CSliderCtrl::SetRangeMin(int minimum, BOOL redraw) { ::SendMessageW(m_hWnd, TBM_SETRANGEMIN, redraw, minimum); }
void CSliderCtrl::SetRangeMax(int maximum, BOOL redraw) { ::SendMessageW(m_hWnd, TBM_SETRANGEMAX, redraw, maximum); }
void CSliderCtrl::GetRange(int& minimum, int& maximum) const {
  minimum = GetRangeMin();
  maximum = GetRangeMax();
}
int CSliderCtrl::GetRangeMin() const { return static_cast<int>(::SendMessageW(m_hWnd, TBM_GETRANGEMIN, 0, 0)); }
int CSliderCtrl::GetRangeMax() const { return static_cast<int>(::SendMessageW(m_hWnd, TBM_GETRANGEMAX, 0, 0)); }
// The TRUE is the redraw flag: the thumb moves on screen at once.
void CSliderCtrl::SetPos(int position) { ::SendMessageW(m_hWnd, TBM_SETPOS, TRUE, position); }
int CSliderCtrl::GetPos() const { return static_cast<int>(::SendMessageW(m_hWnd, TBM_GETPOS, 0, 0)); }
// The frequency matters only for a slider made with TBS_AUTOTICKS.
void CSliderCtrl::SetTicFreq(int frequency) {
  ::SendMessageW(m_hWnd, TBM_SETTICFREQ, static_cast<WPARAM>(frequency), 0);
}
// Gives back the page size in force before, so a caller can restore it later.
int CSliderCtrl::SetPageSize(int size) { return static_cast<int>(::SendMessageW(m_hWnd, TBM_SETPAGESIZE, 0, size)); }
int CSliderCtrl::GetPageSize() const { return static_cast<int>(::SendMessageW(m_hWnd, TBM_GETPAGESIZE, 0, 0)); }
int CSliderCtrl::SetLineSize(int size) { return static_cast<int>(::SendMessageW(m_hWnd, TBM_SETLINESIZE, 0, size)); }
int CSliderCtrl::GetLineSize() const { return static_cast<int>(::SendMessageW(m_hWnd, TBM_GETLINESIZE, 0, 0)); }
void CSliderCtrl::ClearTics(BOOL redraw) { ::SendMessageW(m_hWnd, TBM_CLEARTICS, redraw, 0); }
void CSliderCtrl::GetChannelRect(LPRECT rect) const {
  ::SendMessageW(m_hWnd, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(rect));
}
void CSliderCtrl::GetThumbRect(LPRECT rect) const {
  ::SendMessageW(m_hWnd, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(rect));
}
