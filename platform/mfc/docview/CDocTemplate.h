#pragma once
// A document template: the document, frame and view classes of one kind of document and the
// resource id of its frame (menu, accelerators, icon) and document string ("title\ndocName\n
// ..."). The application owns its templates; a template owns its documents.
#include "mfc/app/AfxMsgMap.h"
#include "mfc/app/CCmdTarget.h"
#include "mfc/core/CMapStringToOb.h"
#include "mfc/core/CString.h"

class CDocument;
class CFrameWnd;

class WVMFC_API CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)

 public:
  enum DocStringIndex {
    windowTitle,
    docName,
    fileNewName,
    filterName,
    filterExt,
    regFileTypeId,
    regFileTypeName
  };

  ~CDocTemplate() override;

  // Reads the document string (string-table entry of the resource id).
  virtual void LoadTemplate();
  virtual BOOL GetDocString(CString& text, DocStringIndex index) const;

  virtual CDocument* CreateNewDocument();
  // A frame (with its views, for the document) made from the frame class by LoadFrame; null
  // when it cannot be made (the frame object is then gone).
  virtual CFrameWnd* CreateNewFrame(CDocument* document, CFrameWnd* other);
  virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible = TRUE);
  // path null: a new document.
  virtual CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) = 0;
  virtual void AddDocument(CDocument* document);
  virtual void RemoveDocument(CDocument* document);
  virtual POSITION GetFirstDocPosition() const = 0;
  virtual CDocument* GetNextDoc(POSITION& position) const = 0;
  virtual void SetDefaultTitle(CDocument* document) = 0;

  UINT m_nIDResource;
  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;
  CString m_strDocStrings;

 protected:
  CDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
               const CRuntimeClass* viewClass);
};

// One document at a time: opening or making another reuses the document and its frame.
class WVMFC_API CSingleDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CSingleDocTemplate)

 public:
  CSingleDocTemplate(UINT resourceId, const CRuntimeClass* documentClass,
                     const CRuntimeClass* frameClass, const CRuntimeClass* viewClass);
  // Closes the document (and its frame) that is still open.
  ~CSingleDocTemplate() override;

  CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) override;
  void AddDocument(CDocument* document) override;
  void RemoveDocument(CDocument* document) override;
  POSITION GetFirstDocPosition() const override;
  CDocument* GetNextDoc(POSITION& position) const override;
  void SetDefaultTitle(CDocument* document) override;

  CDocument* m_pOnlyDoc = nullptr;
};
