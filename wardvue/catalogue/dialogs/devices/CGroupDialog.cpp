/*
 * Edits which groups each device belongs to, shown both as ticks in the grid and as device nodes
 * below group nodes in the tree. The group name box links the two: selecting a node fills it and
 * ticks that group's members, and ticking a row changes membership of the group named there. A
 * change is written to the stored record first and reaches the device entry in memory and the tree
 * after that has succeeded, so a failed store just needs its tick put back.
 */
#include "dialogs/devices/CGroupDialog.h"

#include "CatalogueText.h"
#include "devices/list/CDeviceRecords.h"
#include "dialogs/devices/DeviceGrid.h"
#include "mfc/core/TextEdge.h"
#include "panelkit/records/StDevInfo.h"
#include "records/DeviceGroups.h"
#include "records/DeviceRecord.h"
#include "res/CatalogueResource.h"
#include "settings/SystemSettings.h"

namespace catalogue {

namespace {

constexpr int kCheckColumn = kDeviceGridCheckColumn;
constexpr int kNameColumn = kDeviceGridNameColumn;

}  // namespace

BEGIN_MESSAGE_MAP(CGroupDialog, CDialog)
  ON_BN_CLICKED(IDC_GROUP_ADD, &CGroupDialog::OnAddGroup)
  ON_BN_CLICKED(IDC_GROUP_DELETE, &CGroupDialog::OnDeleteGroup)
  ON_BN_CLICKED(IDC_GROUP_SAVE_MINUTES, &CGroupDialog::OnSaveMinutes)
  ON_NOTIFY(GVN_CLICK, IDC_GROUP_GRID, &CGroupDialog::OnGridClick)
  ON_NOTIFY(TVN_SELCHANGEDW, IDC_GROUP_TREE, &CGroupDialog::OnTreeSelection)
  ON_NOTIFY(TVN_SELCHANGEDA, IDC_GROUP_TREE, &CGroupDialog::OnTreeSelection)
END_MESSAGE_MAP()

CGroupDialog::CGroupDialog() : CDialog(IDD_DEVICE_GROUPS, nullptr) {}

BOOL CGroupDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  TranslateTexts(m_hWnd);
  m_grid.SubclassDlgItem(IDC_GROUP_GRID, this);
  m_tree.SubclassDlgItem(IDC_GROUP_TREE, this);
  static_cast<CEdit*>(GetDlgItem(IDC_GROUP_NAME))->LimitText(kMaxGroupText);
  FillDeviceGrid(m_grid, m_devices, true);
  FillTree();
  CString minutes;
  minutes.Format("%d", static_cast<int>(g_settings.groupSpanTime));
  SetDlgItemText(IDC_GROUP_MINUTES, minutes);
  return TRUE;
}

// Group nodes arise from the devices' own group lists, so a rebuild drops groups without a device.
// The FindMember test keeps a device from appearing twice below one group.
void CGroupDialog::FillTree() {
  m_tree.DeleteAllItems();
  for (const _stDEVINFO* device : m_devices)
    for (const CString& group : GroupNames(device->groups))
      if (!FindMember(EnsureGroup(group), device->alias)) m_tree.InsertItem(device->alias, EnsureGroup(group));
}

// Groups are the root nodes and devices their children, so just the top level is searched.
HTREEITEM CGroupDialog::FindGroup(const char* group) const {
  for (HTREEITEM node = m_tree.GetRootItem(); node; node = m_tree.GetNextSiblingItem(node))
    if (m_tree.GetItemText(node) == group) return node;
  return nullptr;
}

HTREEITEM CGroupDialog::EnsureGroup(const char* group) {
  HTREEITEM node = FindGroup(group);
  return node ? node : m_tree.InsertItem(group);
}

HTREEITEM CGroupDialog::FindMember(HTREEITEM group, const char* alias) const {
  if (!group) return nullptr;
  for (HTREEITEM node = m_tree.GetChildItem(group); node; node = m_tree.GetNextSiblingItem(node))
    if (m_tree.GetItemText(node) == alias) return node;
  return nullptr;
}

_stDEVINFO* CGroupDialog::DeviceOfRow(int row) const {
  const CString name = m_grid.GetItemText(row, kNameColumn);
  for (_stDEVINFO* device : m_devices)
    if (name == device->alias) return device;
  return nullptr;
}

// An empty result means there is no group to work with, and callers test for that alone. With
// explainEmpty false an empty box returns quietly; a bad name shows its message either way.
CString CGroupDialog::TypedGroup(bool explainEmpty) {
  CString group;
  GetDlgItemText(IDC_GROUP_NAME, group);
  if (group.IsEmpty() && !explainEmpty) return group;
  if (!IsValidGroupName(group)) {
    ShowRefusal(m_hWnd, Text(kBadGroupName));
    return CString();
  }
  return group;
}

void CGroupDialog::RevertCheck(int row, bool checked) {
  m_grid.SetItemCheck(row, kCheckColumn, !checked);
  m_grid.RedrawCell(row, kCheckColumn);
}

// Device i stands in grid row i + 1, below the heading row, so the grid has to keep the order of
// m_devices.
void CGroupDialog::ShowMembers(const CString& group) {
  for (size_t i = 0; i < m_devices.size(); ++i)
    m_grid.SetItemCheck(static_cast<int>(i) + 1, kCheckColumn, IsInGroup(m_devices[i]->groups, group));
  m_grid.Refresh();
}

void CGroupDialog::OnGridClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* click = reinterpret_cast<NM_GRIDVIEW*>(header);
  const int row = click->iRow;
  // Clicks outside the check column, on the heading row or below the last device are ignored; with
  // three devices, rows 1 to 3 count.
  if (click->iColumn != kCheckColumn || row < 1 || row > static_cast<int>(m_devices.size())) return;
  // The box already shows its new state here, so RevertCheck restores the opposite of it.
  const bool checked = m_grid.GetItemCheck(row, kCheckColumn) != FALSE;
  _stDEVINFO* device = DeviceOfRow(row);
  const CString group = device ? TypedGroup(false) : CString();
  if (group.IsEmpty()) {
    RevertCheck(row, checked);  // nothing changed: the box shows that
    return;
  }
  // The list is changed in a copy, so the device keeps its old groups if the list is full or the
  // store fails.
  CString groups = device->groups;
  if (checked && !AddToGroup(groups, group)) {
    RevertCheck(row, checked);
    ShowRefusal(m_hWnd, Text(kGroupListFull));
    return;
  }
  if (!checked) RemoveFromGroup(groups, group);
  if (!SetDeviceField(device->alias, "group", groups)) {
    RevertCheck(row, checked);
    ShowRefusal(m_hWnd, Text(kNotStored));
    return;
  }
  WriteRecordText(m_records, device->groups, sizeof device->groups, groups);
  HTREEITEM node = FindGroup(group);
  HTREEITEM member = FindMember(node, device->alias);
  // The first member of a group may have to create its node. Unticking removes the device node
  // alone, so a group left empty stays in the tree.
  if (checked && !member) m_tree.InsertItem(device->alias, EnsureGroup(group));
  if (!checked && member) m_tree.DeleteItem(member);
}

// Adds a tree node and stores nothing; the group reaches a record once a device is ticked into it.
void CGroupDialog::OnAddGroup() {
  const CString group = TypedGroup(true);
  if (!group.IsEmpty()) EnsureGroup(group);
}

// The typed name skips the check in TypedGroup, so a stored group can be removed even if its name
// would be refused there. Devices are stored one by one and a failure does not end the loop: that
// device keeps the group and gets its tick back, while the others leave it.
void CGroupDialog::OnDeleteGroup() {
  CString group;
  GetDlgItemText(IDC_GROUP_NAME, group);
  if (group.IsEmpty()) return;
  bool refused = false;
  for (size_t i = 0; i < m_devices.size(); ++i) {
    _stDEVINFO* device = m_devices[i];
    m_grid.SetItemCheck(static_cast<int>(i) + 1, kCheckColumn, FALSE);
    if (!IsInGroup(device->groups, group)) continue;
    CString groups = device->groups;
    RemoveFromGroup(groups, group);
    if (!SetDeviceField(device->alias, "group", groups)) {
      refused = true;
      m_grid.SetItemCheck(static_cast<int>(i) + 1, kCheckColumn, TRUE);
      continue;
    }
    WriteRecordText(m_records, device->groups, sizeof device->groups, groups);
  }
  m_grid.Refresh();
  if (refused) {
    FillTree();  // the devices whose store failed keep the group
    ShowRefusal(m_hWnd, Text(kNotStored));
    return;
  }
  // Deleting the selected node would select another group and fill the box with it.
  m_tree.SelectItem(nullptr);
  // Deleting the group node removes the device nodes below it as well.
  if (HTREEITEM node = FindGroup(group)) m_tree.DeleteItem(node);
  SetDlgItemText(IDC_GROUP_NAME, "");
}

void CGroupDialog::OnSaveMinutes() {
  CString typed;
  GetDlgItemText(IDC_GROUP_MINUTES, typed);
  int minutes = 0;
  if (!ParseGroupMinutes(typed, minutes)) {
    ShowRefusal(m_hWnd, Text(kBadGroupMinutes));
    return;
  }
  if (!StoreGroupMinutes(minutes)) {
    ShowRefusal(m_hWnd, Text(kNotStored));
    return;
  }
  // Changed after the store has succeeded, so the running setting does not get ahead of the stored
  // one.
  g_settings.groupSpanTime = minutes;
}

// Serves both the ANSI and the Unicode notification: the two structures have the same layout, and
// just the item handle is read. A device node stands for its parent group, so selecting either
// shows the same members.
void CGroupDialog::OnTreeSelection(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<NMTREEVIEWW*>(header);
  HTREEITEM node = change->itemNew.hItem;
  // The handle is null when the selection is cleared, as OnDeleteGroup does; the name box and the
  // ticks then stay as they are.
  if (!node) return;
  HTREEITEM parent = m_tree.GetParentItem(node);
  const CString group = m_tree.GetItemText(parent ? parent : node);
  if (!group.IsEmpty()) SetDlgItemText(IDC_GROUP_NAME, group);
  ShowMembers(group);
}

CRect CGroupDialog::CheckCell(int row) const {
  CRect cell;
  m_grid.GetCellRect(row, kCheckColumn, &cell);
  return cell;
}

}  // namespace catalogue
