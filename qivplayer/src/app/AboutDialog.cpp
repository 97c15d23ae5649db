/*
 * Ties the About box to its dialog template, IDD_ABOUTBOX.
 */
#include "app/AboutDialog.h"

#include "res/Resource.h"

CAboutDialog::CAboutDialog() : CDialog(IDD_ABOUTBOX) {}
