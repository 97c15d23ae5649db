#pragma once
// A page that lists one view's log lines (level, time, text) in a log list, newest last.
#include <ctime>
#include <string>
#include <vector>

#include "LogListCtrl.h"
#include "mfc/MfcWindows.h"

namespace tolvakit {

struct ViewLogLine {
  int level;  // 0 debug, 1 info, 2 warning, 3 error
  std::time_t time;
  std::string text;
};

class CVideoWndLogViewerPage : public CWnd {
 public:
  static constexpr UINT kListId = 1001;

  BOOL Create(CWnd* parent, const RECT& rect, UINT id);
  // Replaces the list by these lines.
  void ShowLines(const std::vector<ViewLogLine>& lines);
  void AddLine(const ViewLogLine& line);
  CLogListCtrl& List() { return list_; }

 protected:
  int OnCreate(LPCREATESTRUCTA cs);
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CLogListCtrl list_;
};

}  // namespace tolvakit
