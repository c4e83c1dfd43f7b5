// Folder helpers on ANSI paths of at most 260 bytes.
#pragma once

#include <windows.h>

// The running program's folder, without a trailing backslash, into a buffer
// of 260 bytes. FALSE when the module path cannot be had.
BOOL QMGetModuleDir(char* buffer);
// TRUE when path names an existing folder.
BOOL QMDirectoryExists(const char* path);
// Creates every missing folder along path, level by level from the left;
// TRUE when all exist afterwards.
BOOL QMCreateDirectories(const char* path);
