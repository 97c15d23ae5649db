// CWinApp: its document templates, the command line and the file commands.
#include <windows.h>
#include <shellapi.h>

#include "mfc/app/CCommandLineInfo.h"
#include "mfc/docview/CDocTemplate.h"
#include "mfc/docview/CDocument.h"
#include "mfc/window/CFileDialog.h"
#include "mfc/app/CWinApp.h"
#include "mfc/core/TextEdge.h"

// The application owns the template from here on. DeleteDocTemplates deletes each entry, so a
// template must come from new and be added only once. A null pointer is ignored.
void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
  if (docTemplate) m_templates.push_back(docTemplate);
}

CDocTemplate* CWinApp::GetDocTemplate(int index) const {
  return index >= 0 && index < GetDocTemplateCount() ? m_templates[static_cast<size_t>(index)]
                                                     : nullptr;
}

void CWinApp::DeleteDocTemplates() {
  // A template closes its open document (and so its frame) when it goes.
  for (CDocTemplate* docTemplate : m_templates) delete docTemplate;
  m_templates.clear();
}

CDocument* CWinApp::OpenDocumentFile(const char* path) {
  // Only the first template added is asked, whatever the path's extension, so the order of the
  // AddDocTemplate calls matters.
  return m_templates.empty() ? nullptr : m_templates.front()->OpenDocumentFile(path);
}

void CWinApp::OnFileNew() {
  if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                     "All Files (*.*)|*.*||");
  if (dialog.DoModal() != IDOK) return;
  OpenDocumentFile(dialog.GetPathName());
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  int count = 0;
  LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!arguments) return;
  // Argument 0 is the program's own name, so the loop starts at 1. For "app.exe /p a.txt" count is
  // 3: "p" is passed as a flag and not last, then "a.txt" as no flag and last.
  for (int i = 1; i < count; ++i) {
    CString argument = AfxUtf8(arguments[i]);
    const BOOL flag = argument.GetLength() > 0 && (argument[0] == '-' || argument[0] == '/');
    if (flag) argument = argument.Mid(1);
    info.ParseParam(argument, flag, i + 1 == count);
  }
  ::LocalFree(arguments);
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      // The message maps get the command first, so a program's own handler replaces OnFileNew. The
      // main window then stands for success, because OnCmdMsg reports only that the command was
      // handled.
      if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr)) OnFileNew();
      return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
      return OpenDocumentFile(info.m_strFileName) != nullptr;
    default:
      return TRUE;
  }
}
