# The render thread, sprite list, table canvas and dice. The portable core
# (sprite list, levels, the loop's decisions, the info panel's lines, the
# die's motion) is built and tested in both configurations.
set(_render_core SpriteList.cpp RenderLevels.cpp RenderLoop.cpp TableInfoPanel.cpp)
if(VEKO_WIN32)
  veko_library(client_render_core SOURCES ${_render_core}
    DEPS client_theme_core client_protocol platform_services base)
  # The die's motion and drawing share one library here (its drawing is
  # Windows code).
  veko_library(client_render
    SOURCES RenderLayer.cpp BufferedLayer.cpp TableCanvas.cpp Dice.cpp Dice_win.cpp
    DEPS client_render_core client_theme oddraw framework platform_services base
    SYSLIBS gdi32 user32 msimg32)
else()
  veko_library(client_render_core SOURCES ${_render_core} Dice.cpp
    DEPS client_theme_core client_protocol platform_services base)
endif()
