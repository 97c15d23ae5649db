#pragma once
// The device groups: a tree of groups with their member devices beside a grid of every device
// with a check box. A group is made, filled, emptied and deleted there, and the minutes per
// group of the group cycle are set; every change is stored at once.
#include <vector>

#include "gridctrl/CGridCtrl.h"
#include "mfc/MfcWindows.h"

struct _stDEVINFO;
class CDeviceRecords;

namespace catalogue {

class CGroupDialog : public CDialog {
 public:
  CGroupDialog();

  // Set by the opener: the device list's records in its order; their group texts change in
  // place, under the lock of m_records (the set they belong to; null when no other thread
  // reads them).
  std::vector<_stDEVINFO*> m_devices;
  const CDeviceRecords* m_records = nullptr;

  // The rectangle of a device row's check box, for a test's click.
  CRect CheckCell(int row) const;

 protected:
  BOOL OnInitDialog() override;

  void FillTree();
  HTREEITEM FindGroup(const char* group) const;
  HTREEITEM EnsureGroup(const char* group);
  HTREEITEM FindMember(HTREEITEM group, const char* alias) const;
  _stDEVINFO* DeviceOfRow(int row) const;
  // The group name of the edit box, or empty after telling the operator why it cannot be one.
  CString TypedGroup(bool explainEmpty);
  void RevertCheck(int row, bool checked);
  void ShowMembers(const CString& group);

  void OnAddGroup();
  void OnDeleteGroup();
  void OnSaveMinutes();
  void OnGridClick(NMHDR* header, LRESULT* result);
  void OnTreeSelection(NMHDR* header, LRESULT* result);

  CGridCtrl m_grid;
  CTreeCtrl m_tree;

  DECLARE_MESSAGE_MAP()
};

}  // namespace catalogue
