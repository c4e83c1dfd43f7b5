# The game protocol (ids, records, builders and views) and the portable half
# of the sound queue: no Windows header, built and tested in both
# configurations.
veko_library(client_protocol
  SOURCES GameProtocol.cpp GameMsgBuild.cpp GameMsgView.cpp SoundScheme.cpp
  DEPS platform_net mahjong)

add_subdirectory(tests)
