// The window the in-place cell editor is made of: the plain edit control
// for now. The skinned edit control (CODEdit) takes its place here once it
// exists; the editor uses only what both have (create, text, selection,
// font, key and focus messages).
#pragma once

#include "framework/afxctl_std.h"

#define LIST_EDIT_BASE CEdit
