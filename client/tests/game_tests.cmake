# The game object's rules and the game-message switch with the real model
# and judge over fixture hands; the judge reads the shipped fan-list file
# from the test's folder.
veko_test(client_game_core_test SOURCES game_core_test.cpp game_handlers_test.cpp DEPS client_game_core)
foreach(_name client_game_core_test client_game_test)
  configure_file(${CMAKE_SOURCE_DIR}/assets/fans.dat ${CMAKE_BINARY_DIR}/testrun/${_name}/fans.dat COPYONLY)
endforeach()
# The game object over the real seats and tiles, fed by the switch, on the
# seats' fixture theme.
veko_test(client_game_test SOURCES game_client_test.cpp DEPS client_game)
