#pragma once
// Starts a program of the program folder (the record player) with the record folder as its
// command line: "\"<program folder><file>\" <record folder>\". With skipWhenOpen, nothing
// happens while a top-level window titled exactly the file name up to its first '.' is open.
// A missing program is reported ("#0318"); other failures show nothing.
void StartProgram(const char* fileName, bool skipWhenOpen = true);
