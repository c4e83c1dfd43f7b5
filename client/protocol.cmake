# The game protocol (ids, records, builders and views) and the sound schemes:
# no Windows header, built and tested in both configurations.
veko_library(client_protocol
  SOURCES GameProtocol.cpp GameMsgBuild.cpp GameMsgView.cpp SoundScheme.cpp
  DEPS platform_net mahjong)

if(VEKO_WIN32)
  # The sound queue and the music-player client over Win32.
  veko_library(client_sound
    SOURCES GameSoundQueue.cpp MusicProcessClient.cpp PlatformSoundPlayer.cpp
    DEPS client_protocol framework draw platform_services ui)
  # The game's connection: the platform's connection with the game's routing.
  veko_library(client_game_socket SOURCES GameSocket.cpp DEPS net)
endif()

add_subdirectory(tests)
