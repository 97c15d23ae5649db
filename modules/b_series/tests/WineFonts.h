#pragma once

// The Wine here finds only the host's fonts, none of the Windows faces GDI+ falls back on, so
// the picture output would skip its on-screen text. Loading Wine's own Tahoma into the process
// gives GDI+ its generic sans-serif family, as a Windows machine has one. True when loaded.
bool LoadGenericSansSerifFont();
