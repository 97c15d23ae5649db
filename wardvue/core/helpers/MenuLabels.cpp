/*
 * Replaces language keys in menu labels with their texts. TranslateMenuLabels goes through one
 * popup by position, asks MenuLabelText for each label and writes back only those that changed;
 * the items inside a submenu need a call of their own.
 */
#include <string>

#include "helpers/ClientHelpers.h"
#include "language/CLanguage.h"
#include "mfc/core/TextEdge.h"
#include "mfc/gdi/CMenu.h"

CString MenuLabelText(const CString& label, const CLanguage& language) {
  if (label.IsEmpty() || label[0] != language.GetPrefix()) return label;
  const char* text = language.GetText(label);
  if (!text) return label;
  CString shown(text);
  shown.Replace("\\t", "\t");
  return shown;
}

void TranslateMenuLabels(CMenu* popup, const CLanguage& language) {
  if (!popup || !popup->GetSafeHmenu()) return;
  for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
    CString label;
    if (popup->GetMenuString(i, label, MF_BYPOSITION) <= 0) continue;  // separators and bitmaps
    const CString shown = MenuLabelText(label, language);
    if (shown == label) continue;
    // The text alone is set: rewriting the whole item would drop its default mark.
    std::wstring wide = AfxWide(shown);
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STRING;
    // The structure wants a writable pointer, hence the local string, which outlives the call.
    item.dwTypeData = wide.data();
    popup->SetMenuItemInfo(i, &item, TRUE);
  }
}
