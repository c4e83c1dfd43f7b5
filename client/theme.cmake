# The table theme: its manifest of keys and pictures and the portable rules
# (both builds); the Windows theme object is built on them.
veko_library(client_theme_core SOURCES ThemeManifest.cpp ThemeData.cpp DEPS base)
if(VEKO_WIN32)
  # The theme object: DCs, fonts, pictures and the drawing helpers.
  veko_library(client_theme SOURCES GameTheme.cpp ThemeImageCache.cpp
    DEPS client_theme_core draw_image draw base
    SYSLIBS gdi32 user32 msimg32 ole32 oleaut32 uuid advapi32)
endif()
