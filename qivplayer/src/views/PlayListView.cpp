#include "views/PlayListView.h"

#include "app/PlayerGlobals.h"
#include "app/PlayerLang.h"
#include "res/Resource.h"

IMPLEMENT_DYNCREATE(CPlayListView, CFormView)

BEGIN_MESSAGE_MAP(CPlayListView, CFormView)
  ON_WM_SIZE()
  ON_WM_CTLCOLOR()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kBackground = RGB(30, 30, 30);

struct LabelText {
  int id;
  const char* key;
};

constexpr LabelText kLabels[] = {
    {IDC_LIST_FOLDER_LABEL, "#0011"}, {IDC_LIST_DEVICE_LABEL, "#0012"},
    {IDC_LIST_FROM_LABEL, "#0013"},   {IDC_LIST_TO_LABEL, "#0014"},
    {IDC_LIST_SEARCH, "#0015"},       {IDC_LIST_BY_CHANNEL, "#0016"},
    {IDC_LIST_BY_FILE, "#0017"},      {IDC_LIST_REFRESH, "#0018"},
};

}  // namespace

CPlayListView::CPlayListView() : CFormView(IDD_PLAYLIST) {
  g_byFile = 0;
  m_background.CreateSolidBrush(kBackground);
}

CPlayListView::~CPlayListView() = default;

void CPlayListView::DoDataExchange(CDataExchange* dx) {
  CFormView::DoDataExchange(dx);
  DDX_Control(dx, IDC_LIST_FOLDER, m_folders);
  DDX_Control(dx, IDC_LIST_FROM, m_from);
  DDX_Control(dx, IDC_LIST_TO, m_to);
  DDX_Control(dx, IDC_LIST_TREE, m_tree);
  DDX_Control(dx, IDC_LIST_REFRESH, m_refresh);
  DDX_Control(dx, IDC_LIST_SEARCH, m_search);
}

void CPlayListView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  m_refresh.SetBitmaps(IDB_REFRESH, IDB_REFRESH_DOWN, IDB_REFRESH_HOVER, 0);
  m_search.SetFillColor(RGB(100, 100, 150));
  m_search.SetTextColor(RGB(255, 255, 255));
  if (m_folders.GetCount() == 0) LoadFolderSetting();
  CheckRadioButton(IDC_LIST_BY_CHANNEL, IDC_LIST_BY_FILE, IDC_LIST_BY_CHANNEL);
  m_from.SetFormat("yyyy-MM-dd HH:mm:ss");
  m_to.SetFormat("yyyy-MM-dd HH:mm:ss");
  for (const LabelText& label : kLabels) SetDlgItemText(label.id, g_playerLang.GetText(label.key));
  // A new document runs this again: the tips are made once.
  if (!m_tips.m_hWnd && m_tips.Create(this)) {
    m_tips.Activate(TRUE);
    m_tips.AddTool(&m_search, g_playerLang.GetText("#0015"));
    m_tips.AddTool(&m_refresh, g_playerLang.GetText("#0018"));
  }
  LayoutControls();
}

void CPlayListView::LoadFolderSetting() {
  const CString folder = g_playerLang.ReadValue("PlayPath", "Path");
  if (!folder.IsEmpty()) {
    m_recordFolder = folder;
    m_folders.InsertString(0, folder);
    m_folders.SetCurSel(0);
  }
  m_folders.InsertString(-1, "...");
}

// Works on the template's controls, which exist before they are bound at the first update.
void CPlayListView::LayoutControls() {
  CWnd* tree = GetDlgItem(IDC_LIST_TREE);
  CWnd* refreshButton = GetDlgItem(IDC_LIST_REFRESH);
  if (!tree || !refreshButton) return;
  CRect client;
  GetClientRect(&client);
  CRect refresh;
  refreshButton->GetWindowRect(&refresh);
  ScreenToClient(&refresh);
  CRect treeRect;
  tree->GetWindowRect(&treeRect);
  ScreenToClient(&treeRect);

  const int radioWidth = client.Width() - refresh.Width() - 40;
  if (CWnd* byChannel = GetDlgItem(IDC_LIST_BY_CHANNEL)) {
    byChannel->MoveWindow(client.left + 10, refresh.top - 40, radioWidth, 20);
  }
  if (CWnd* byFile = GetDlgItem(IDC_LIST_BY_FILE)) {
    byFile->MoveWindow(client.left + 10, refresh.top - 20, radioWidth, 20);
  }
  const int refreshTop = client.bottom - refresh.Height();
  tree->MoveWindow(treeRect.left, treeRect.top, treeRect.Width(),
                   refreshTop - 2 - treeRect.top);
  refreshButton->MoveWindow(treeRect.right - refresh.Width(), refreshTop, refresh.Width(),
                       refresh.Height());

  if (g_playerLang.GetLanguage() != CPlayerLang::kEnglish) return;
  // English labels are longer: the labels widen, the boxes keep their right edges.
  auto widen = [this](int id, int width, bool keepLeft) {
    CWnd* control = GetDlgItem(id);
    if (!control) return;
    CRect rect;
    control->GetWindowRect(&rect);
    ScreenToClient(&rect);
    if (keepLeft) {
      rect.right = rect.left + width;
    } else {
      rect.left = rect.right - width;
    }
    control->MoveWindow(&rect);
  };
  widen(IDC_LIST_FOLDER_LABEL, 60, true);
  widen(IDC_LIST_FOLDER, 140, false);
  widen(IDC_LIST_DEVICE_LABEL, 75, true);
  widen(IDC_LIST_DEVICE, 120, false);
}

void CPlayListView::OnSize(UINT type, int cx, int cy) {
  CFormView::OnSize(type, cx, cy);
  ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
  if (cx > 0 && cy > 0 && GetDlgItem(IDC_LIST_REFRESH)) LayoutControls();
}

HBRUSH CPlayListView::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor) {
  if (ctlColor == CTLCOLOR_EDIT || ctlColor == CTLCOLOR_LISTBOX) {
    return CFormView::OnCtlColor(dc, window, ctlColor);
  }
  if (ctlColor == CTLCOLOR_STATIC) {
    dc->SetTextColor(RGB(255, 255, 255));
    dc->SetBkMode(TRANSPARENT);
  }
  return static_cast<HBRUSH>(m_background.GetSafeHandle());
}

BOOL CPlayListView::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, kBackground);
  return TRUE;
}

BOOL CPlayListView::PreTranslateMessage(MSG* msg) {
  if (m_tips.m_hWnd) m_tips.RelayEvent(msg);
  return CFormView::PreTranslateMessage(msg);
}
