// The window the in-place cell editor is made of: the library's skinned
// edit control. The editor uses only what a plain edit also has (create,
// text, selection, font, key and focus messages), so the base can change
// here alone.
#pragma once

#include "odctrls/edit/ODEdit.h"

#define LIST_EDIT_BASE CODEdit
