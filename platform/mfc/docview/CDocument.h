#pragma once
// A document: the data its views show. A document belongs to its template; it keeps the list
// of its views and, by default, is deleted when its last view goes (m_bAutoDelete).
#include <vector>

#include "mfc/app/AfxMsgMap.h"
#include "mfc/app/CCmdTarget.h"
#include "mfc/core/CMapStringToOb.h"
#include "mfc/core/CString.h"

class CDocTemplate;
class CView;

class WVMFC_API CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)

 public:
  CDocument();
  ~CDocument() override;

  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(const char* title);
  const CString& GetPathName() const { return m_strPathName; }
  virtual void SetPathName(const char* path, BOOL addToRecentFiles = TRUE);
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  virtual BOOL IsModified();
  virtual void SetModifiedFlag(BOOL modified = TRUE);

  void AddView(CView* view);
  void RemoveView(CView* view);
  POSITION GetFirstViewPosition() const;
  CView* GetNextView(POSITION& position) const;
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

  virtual void DeleteContents();
  virtual BOOL OnNewDocument();
  // Reads the file through Serialize.
  virtual BOOL OnOpenDocument(const char* path);
  virtual BOOL OnSaveDocument(const char* path);
  // Destroys the frames of the views, then the contents; deletes the document when it may.
  virtual void OnCloseDocument();
  virtual void OnChangedViewList();

  // The document's own map, then its template's.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  CString m_strTitle;
  CString m_strPathName;
  CDocTemplate* m_pDocTemplate = nullptr;
  std::vector<CView*> m_viewList;
  BOOL m_bModified = FALSE;
  BOOL m_bAutoDelete = TRUE;

  DECLARE_MESSAGE_MAP()
};
