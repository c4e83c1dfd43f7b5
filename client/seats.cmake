# Seats and tiles, the meld-choice panels and the tooltip manager. The
# geometry, moves, orders, scores, panel placement, tool list and balloon
# geometry are portable (both builds); painting and the tip window are
# Windows code beside them (VEKO_SEATS_DRAWING: without it the drawing
# entry points draw nothing).
set(_seats_core ClientTile.cpp ClientPlayer.cpp MeldChoice.cpp ToolTipCore.cpp)
if(VEKO_WIN32)
  veko_library(client_seats
    SOURCES ${_seats_core} ClientTile_win.cpp ClientPlayer_win.cpp MeldChoice_win.cpp ToolTipObj.cpp
    DEPS client_render client_theme client_protocol mahjong framework base
    SYSLIBS gdi32 user32 msimg32)
  target_compile_definitions(client_seats PRIVATE VEKO_SEATS_DRAWING)
else()
  veko_library(client_seats SOURCES ${_seats_core} DEPS client_render_core client_protocol mahjong base)
endif()
