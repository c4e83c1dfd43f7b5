# The client game object's rules and the game-message handlers: no Windows
# header, built and tested in both configurations.
veko_library(client_game_core SOURCES MahJongClientCore.cpp GameMsgHandlers.cpp
  DEPS client_protocol client_theme_core platform_net mahjong base)
# The game object over the drawable seats and tiles.
veko_library(client_game SOURCES MahJongClient.cpp DEPS client_game_core client_seats)
