# The client game object's rules and the game-message handlers: no Windows
# header, built and tested in both configurations.
veko_library(client_game_core SOURCES MahJongClientCore.cpp GameMsgHandlers.cpp
  DEPS client_protocol client_theme_core platform_net mahjong base)
# The game object over the drawable seats and tiles; its painting is Windows
# code beside it.
if(VEKO_WIN32)
  veko_library(client_game SOURCES MahJongClient.cpp MahJongClient_win.cpp
    DEPS client_game_core client_seats client_theme SYSLIBS gdi32 msimg32)
  target_compile_definitions(client_game PRIVATE VEKO_GAME_DRAWING)
else()
  veko_library(client_game SOURCES MahJongClient.cpp DEPS client_game_core client_seats)
endif()
