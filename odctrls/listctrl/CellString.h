// A row's cells in one string of records "(a,b,c,d,n)text|", one per column:
// a image, b overlay, c state image, d text colour (-1 none each), n the
// text's byte length (-1: no text). Records are found by their headers and
// texts read by their stored length, so a '|' in a text (or a double-byte
// character whose trail byte is 0x7C) never splits a row.
#pragma once

#include <cstddef>
#include <string>

struct CELL_FIELDS {
  int image = -1;
  int overlay = -1;
  int stateImage = -1;
  int textColor = -1;
};

// The longest text a cell keeps (cut on a whole character).
enum : size_t { CELL_TEXT_MAX = 255 };

// The string becomes n empty records.
void CellStringMakeEmpty(std::string* cells, int n);

// Record k: its fields, and its text (text is null when the cell has none).
// False when the string has no record k.
bool CellStringFind(const std::string& cells, int k, CELL_FIELDS* fields, const char** text, size_t* textLen);

// Reads record k: 0 for an empty record (all -1, no text) or a record that
// cannot be found, else 1. With a buffer the text is copied, at most
// *size - 1 bytes (cut on a whole character) and terminated; *size comes
// back as -1 when the cell has no text.
int CellStringRead(const std::string& cells, int k, CELL_FIELDS* fields, char* buffer, int* size);

// Inserts a record before record k (k = the record count appends); a null
// text is written with length -1. The text is cut to CELL_TEXT_MAX bytes.
bool CellStringInsert(std::string* cells, int k, const CELL_FIELDS& fields, const char* text);
bool CellStringInsert(std::string* cells, int k, const CELL_FIELDS& fields, const char* text, size_t len);
// Removes record k.
bool CellStringDelete(std::string* cells, int k);
// Replaces record k; 1 on success.
int CellStringReplace(std::string* cells, int k, const CELL_FIELDS& fields, const char* text);
int CellStringReplace(std::string* cells, int k, const CELL_FIELDS& fields, const char* text, size_t len);

// The number of records.
int CellStringCount(const std::string& cells);
