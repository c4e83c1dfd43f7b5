// The class skin loaders of the whole library, run at every skin load.
#pragma once

// Runs the 18 class loaders in their fixed order, for the classes that
// nothing constructs as well.
void ODRunSkinLoaders();
