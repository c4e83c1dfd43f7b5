// The class skin loaders of the whole library, run at every skin load.
#pragma once

#include <vector>

#include "odctrls/skin/SkinKeys.h"

// Runs the 18 class loaders in their fixed order, for the classes that
// nothing constructs as well.
void RunSkinLoaders();

// Every section and key the loaders read, in their order (a section read by
// two classes, or in two passes, appears once per read).
void GetAllSkinKeys(std::vector<SKIN_SECTION>* out);
