# The game object's rules and the game-message switch with the real model
# and judge over fixture hands; the judge reads the shipped fan-list file
# from the test's folder.
veko_test(client_game_core_test SOURCES game_core_test.cpp game_handlers_test.cpp DEPS client_game_core)
configure_file(${CMAKE_SOURCE_DIR}/assets/fans.dat
               ${CMAKE_BINARY_DIR}/testrun/client_game_core_test/fans.dat COPYONLY)
