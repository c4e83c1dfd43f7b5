# The table theme: its manifest of keys and pictures and the portable rules
# (both builds); the Windows theme object is built on them.
veko_library(client_theme_core SOURCES ThemeManifest.cpp ThemeData.cpp DEPS base)
