// "codecvt.dll": the platform's code-page library, a stand-in over the
// system's MultiByteToWideChar and WideCharToMultiByte. Exported
// undecorated with the standard calling convention.
//
// Every function converts whole characters: a character that does not fit
// the room left is not written at all, so no double-byte (or multi-byte)
// character is ever split. Characters the destination code page lacks
// become the default character.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// Converts the NUL-terminated src from srcCodePage into dst in dstCodePage.
// dst holds at least strlen(src) + 1 bytes, and no more than that is ever
// written: a longer result is cut before the first character that would
// pass it. defaultChar: its low byte, followed by its high byte when the low
// byte is a lead byte of dstCodePage, stands for characters dstCodePage
// lacks (no default for UTF-8). Answers dst (NULL when src or dst is NULL).
LPSTR WINAPI TranStrCodePage(LPCSTR src, LPSTR dst, UINT srcCodePage, UINT dstCodePage, WORD defaultChar);

// Converts srcLength bytes of src (-1: up to its NUL) into dst of dstSize
// bytes, NUL-terminated; answers the bytes written without the NUL, or -1
// for bad arguments. The default character is '?'.
int WINAPI TranCodePage(LPCSTR src, int srcLength, LPSTR dst, int dstSize, UINT srcCodePage, UINT dstCodePage);

// Converts length bytes of data in place (the result keeps to those
// length bytes; no NUL is added); answers the new length, or -1 for bad
// arguments. The default character is '?'.
int WINAPI TranDatCodePage(LPVOID data, int length, UINT srcCodePage, UINT dstCodePage);

#ifdef __cplusplus
}
#endif
