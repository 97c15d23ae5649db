// The names the control view's list shows: the distinct group names of the listed devices, or
// the record or alarm schedules of the schedule tables.
#include <algorithm>
#include <vector>

#include "devices/list/CDeviceListPane.h"
#include "devices/schedules/ScheduleTableLock.h"
#include "helpers/ClientHelpers.h"
#include "panelkit/records/CPublicSet.h"
#include "panes/CMyControlView.h"

namespace {

// The schedule tables hold 50 entries of each kind; a deleted schedule can leave an empty entry
// between others, so the walk looks at every entry.
constexpr int kScheduleEntries = 50;

void AppendNameRow(CListCtrl& list, const CString& name) {
  const int row = list.GetItemCount();
  char number[16];
  wsprintfA(number, "%i", row + 1);
  list.InsertItem(row, number);
  list.SetItemText(row, 1, name);
}

}  // namespace

void CMyControlView::FillNames(int kind) {
  m_nameList.DeleteAllItems();
  if (kind == kGroupList) {
    std::vector<CString> names;
    m_deviceList->Records().ForEach([&](const CString&, _stDEVINFO& record) {
      CStringArray groups;
      SplitString(record.groups, &groups, ':');
      for (int i = 0; i < groups.GetSize(); ++i) {
        if (groups[i].IsEmpty() || std::find(names.begin(), names.end(), groups[i]) != names.end()) continue;
        names.push_back(groups[i]);
        AppendNameRow(m_nameList, groups[i]);
      }
    });
    return;
  }
  if (kind != kRecordScheduleList && kind != kAlarmScheduleList) return;
  ScheduleTableLock lock;
  for (int index = 0; index < kScheduleEntries; ++index) {
    CString name;
    if (CPublicSet::GetSchName(name, index, kind == kAlarmScheduleList ? 1 : 0) && !name.IsEmpty()) {
      AppendNameRow(m_nameList, name);
    }
  }
}
