// Image bytes of any supported kind (GIF, PNG, BMP, else JPEG) made into a
// bitmap the caller owns: GIF, JPEG and PNG through the platform's image
// libraries, BMP data as a DIB section once it passes the BMP checks.
#pragma once

#include <windows.h>

// NULL for fewer than 6 bytes, bytes that do not decode, or BMP data whose
// file-size field is not the byte count or that does not pass the checks.
HBITMAP DecodeImageBytes(const void* bytes, DWORD count);

// The bytes of a module's resource as found; NULL when it cannot be loaded
// or is empty.
const void* LockResourceBytes(HMODULE module, HRSRC found, DWORD* size);

// With a module: its resource of that type, name and language, decoded in
// place. Without one: name is a file path, read whole and decoded. NULL when
// the resource or file cannot be found or read in full.
HBITMAP LoadImageFromResourceOrFile(HMODULE module, LPCSTR name, LPCSTR type, WORD language);
