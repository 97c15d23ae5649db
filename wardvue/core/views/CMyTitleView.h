#pragma once
// The frame's 20-pixel title bar: the program's title, minimise (to the notification area),
// screen mode and close. The buttons follow the view's width.
#include "panelkit/skin/CNewView.h"

class CMainFrame;

class CMyTitleView : public CNewView {
  DECLARE_DYNCREATE(CMyTitleView)

 public:
  enum ButtonId : UINT { kTitle = 0, kClose = 1, kMinimise = 2, kScreenMode = 3 };

  CMyTitleView();

  void InitUI() override;
  void DoMsgId(UINT id) override;
  void OnDraw(CDC* dc) override;

 protected:
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CMainFrame* Frame();

  int m_buttonsCreated = 0;
};
