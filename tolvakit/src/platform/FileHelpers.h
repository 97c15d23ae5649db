#pragma once
#include <cstddef>

namespace tolvakit {

// Creates the folder with every missing parent; 1 on success or when it exists, else 0.
int CreateFolder(const char* path);
// Creates the folder a file path names (the path without its last element); nonzero when
// that folder exists afterwards.
int CreateFolderOf(const char* filePath);
// Creates or truncates the file and writes the bytes: 0, or -1 when the file cannot be opened
// or not every byte was written (a full disk).
int WriteWholeFile(const char* path, const void* bytes, size_t length);

}  // namespace tolvakit
