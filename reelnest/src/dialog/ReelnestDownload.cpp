// Downloading a recording into a file: the open runs on a background call, the bytes are
// written by the download's job on Replaycall's thread, and the end settles the file.
#include <cstdio>
#include <cstring>

#include "ReelnestIds.h"
#include "dialog/CallResults.h"
#include "dialog/ReelnestDlg.h"
#include "logic/DownloadSize.h"

void CReelnestDlg::OnDownload() {
  TakeSelectedRecord();
  Download();
}

void CReelnestDlg::Download() {
  if (m_selectedRecord < 0 || static_cast<size_t>(m_selectedRecord) >= m_records.size() ||
      FirstSelectedRecordRow() < 0) {
    Message("No video files!");
    return;
  }
  const int index = m_currentWindow;
  DownloadSlot& slot = m_downloads[index];
  if (slot.job) {
    Message("A download is running in this window!");
    return;
  }
  CFileDialog dialog(FALSE, "h264", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "Record file (*.h264)|*.h264|All file (*.*)|*.*||", this);
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  std::printf("%s\n", static_cast<const char*>(path));
  const RecordFileEntry& record = m_records[static_cast<size_t>(m_selectedRecord)];
  const uint32_t ticket = ++m_nextTicket;
  const DownloadJob::Notice notice{GetSafeHwnd(), UM_DOWNLOAD_ENDED, static_cast<WPARAM>(index),
                                   static_cast<LPARAM>(ticket)};
  std::unique_ptr<DownloadJob> job = DownloadJob::Create(static_cast<const char*>(path), LeastStreamBytes(record), notice);
  if (!job) {
    Message("Cannot create the file!");
    return;
  }
  slot.ticket = ticket;
  slot.handle = 0;
  slot.job = std::move(job);
  OpenRequest request;
  request.login = m_loginHandle;
  request.mode = RC_OPEN_DOWNLOAD;
  request.path.assign(record.path, strnlen(record.path, sizeof record.path));
  if (!StartOpen(index, ticket, UM_DOWNLOAD_OPENED, request)) {
    FinishDownload(index, "the download could not be started", TRUE);
  }
}

LRESULT CReelnestDlg::OnDownloadOpened(WPARAM, LPARAM data) {
  std::unique_ptr<OpenResult> result(reinterpret_cast<OpenResult*>(data));
  --m_pendingOpens;
  ShowLoginStatus();
  const int index = result->window;
  if (index < 0 || index >= kWindows || !m_downloads[index].job || m_downloads[index].ticket != result->ticket) {
    // The download was ended while the open ran.
    if (result->handle) Replaycall_Close(result->handle);
    return 0;
  }
  DownloadSlot& slot = m_downloads[index];
  if (result->result != RC_OK) {
    FinishDownload(index, "the NVR did not open the recording", TRUE);
    return 0;
  }
  slot.handle = result->handle;
  Replaycall_SetStateCallBack(slot.handle, &CReelnestDlg::DownloadStateCallBack, slot.job.get());
  if (Replaycall_SetDownLoadCallBack(slot.handle, &CReelnestDlg::DownloadCallBack, slot.job.get()) != RC_OK) {
    FinishDownload(index, "the download could not be started", TRUE);
  }
  return 0;
}

LRESULT CReelnestDlg::OnDownloadEnded(WPARAM index, LPARAM ticket) {
  if (index >= static_cast<WPARAM>(kWindows)) return 0;
  DownloadSlot& slot = m_downloads[index];
  if (!slot.job || slot.ticket != static_cast<uint32_t>(ticket)) return 0;
  FinishDownload(static_cast<int>(index), nullptr, TRUE);
  return 0;
}

void CReelnestDlg::FinishDownload(int index, const char* stopReason, BOOL showMessage) {
  DownloadSlot& slot = m_downloads[index];
  if (!slot.job) return;
  std::unique_ptr<DownloadJob> job = std::move(slot.job);
  const uint32_t handle = slot.handle;
  slot.ticket = 0;
  slot.handle = 0;
  // Once the handle is closed Replaycall calls the job no more, unless a write of it was still
  // under way after the wait: then that write settles the file and the job stays alive.
  const int closed = handle ? Replaycall_Close(handle) : RC_OK;
  const std::string message = job->Release(closed != RC_ERR_WAIT, stopReason);
  if (closed == RC_ERR_WAIT) {
    std::fprintf(stderr, "Reelnest: the download of %s is left to its last write\n", job->Path().c_str());
    job.release();
  }
  if (showMessage && !message.empty()) Message(message.c_str());
}
