// The dialog layout file's lookup rules, apart from the file itself: which
// section a key is taken from (the dialog's own section, the common section
// "QMDLG", or the built-in default), the background pair, and picture values
// written "anything,file". Portable: the file is read through
// ISkinLayoutSource, which the Windows side implements over the private
// profile functions and the tests over a table.
#pragma once

#include <string>

// The common section every skinned dialog falls back to.
extern const char* const SKIN_COMMON_SECTION;
// The prefix of a dialog's own section: "QMDLG_" + skin name.
extern const char* const SKIN_SECTION_PREFIX;
// Picture names used when no section names one.
extern const char* const SKIN_DEFAULT_BACKGROUND;          // "dialogBK.jpg"
extern const char* const SKIN_DEFAULT_INACTIVE_BACKGROUND;  // "dialogBKNA.jpg"
extern const char* const SKIN_DEFAULT_BUTTON;              // "dlgbutton.bmp"

class ISkinLayoutSource {
 public:
  virtual ~ISkinLayoutSource() {}
  // The value of key in section (at most 259 characters), empty when the
  // key or the section is missing.
  virtual std::string ReadString(const char* section, const char* key) const = 0;
};

enum SkinLookup {
  SKIN_DIALOG_THEN_COMMON,  // the dialog's value, else the common one, else the default
  SKIN_DIALOG_ONLY,
  SKIN_COMMON_ONLY,
};

// The section whose non-empty value the lookup takes, or NULL when none has
// one (the default then applies). A NULL or empty dialog section is an
// unskinned dialog: only the common section can answer.
const char* SkinValueSection(const ISkinLayoutSource& src, const char* dialogSection, const char* key,
                             SkinLookup lookup);
// The value found by the lookup, or the default (NULL counts as empty).
std::string SkinReadString(const ISkinLayoutSource& src, const char* dialogSection, const char* key,
                           SkinLookup lookup, const char* defaultValue);
// The value as the profile functions read integers (blanks, a sign, decimal
// digits; anything else stops the number), or the default when no section
// has a value.
int SkinReadInt(const ISkinLayoutSource& src, const char* dialogSection, const char* key, SkinLookup lookup,
                int defaultValue);

// The active and inactive background names. A dialog whose own section
// names "backgrdbmp" uses that one picture for both states; otherwise the
// common section's "backgrdbmp" and "backgrdbmpNA", each with its default.
struct SkinBackgroundNames {
  std::string active;
  std::string inactive;
};
SkinBackgroundNames SkinReadBackgrounds(const ISkinLayoutSource& src, const char* dialogSection);

// A picture value that may be written "anything,file": the text up to the
// first comma is dropped and so are the blanks that lead the rest. *hadComma
// (when given) tells whether there was a comma (the cool button's shaped
// form).
std::string SkinPictureFile(const std::string& value, bool* hadComma = nullptr);
