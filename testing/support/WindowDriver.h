#pragma once
// Drives real windows from a test the way a user would, by messages: waits for windows, sets
// and reads texts (UTF-8), clicks, types, and runs a modal dialog while a script acts on it
// from another thread. Waits are bounded and poll; none assumes a quiet machine.
#include <windows.h>

#include <functional>
#include <string>

namespace testing_support {

constexpr DWORD kWindowWaitMs = 30000;

// Dispatches every message waiting for the calling thread.
void PumpPending();
// Polls condition (pumping the calling thread's messages between polls) until it holds or
// timeoutMs passes; returns whether it held.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = kWindowWaitMs);

// A visible top-level window of the thread, of the class when one is given (e.g. L"#32770"
// for dialogs); null when there is none.
HWND FindThreadWindow(DWORD threadId, const wchar_t* className = nullptr);
HWND WaitForThreadWindow(DWORD threadId, const wchar_t* className = nullptr,
                         DWORD timeoutMs = kWindowWaitMs);

// Texts through the wide messages (they work across threads, also inside a modal loop).
void SetText(HWND window, const char* utf8);
std::string GetText(HWND window);
HWND Item(HWND dialog, int id);

// Input posted to the window's queue, so it passes the owner's message loop (and its
// PreTranslateMessage and dialog keys) like typed input.
void PostKey(HWND window, UINT virtualKey);
void PostChar(HWND window, wchar_t character);
// A left click at a point of the window's client area.
void PostClick(HWND window, int x, int y);
// A push button, check box or radio button clicked (BM_CLICK, sent).
void ClickButton(HWND button);

// Runs run() on the calling thread (typically a DoModal) while script(dialog) runs on a thread
// of its own once the thread shows a dialog (a visible top-level "#32770" window). When no
// dialog shows within the wait, or the script returns while the dialog is still up after the
// wait, the dialog is closed so the test cannot hang. Returns run()'s result.
INT_PTR RunModal(const std::function<INT_PTR()>& run,
                 const std::function<void(HWND dialog)>& script,
                 DWORD timeoutMs = kWindowWaitMs);

// Removes a WM_QUIT that a destroyed main window left in the calling thread's queue, so the
// next test's message loops run.
void DropQuitMessage();

}  // namespace testing_support
