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

if(VEKO_WIN32)
  # A whole hand through the real connection against the scripted peer
  # (tests/peer/veko_peer/game_hand.py), run by the connection's driver.
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
  add_executable(client_game_hand_cases game_hand_cases_wine.cpp
    ${CMAKE_SOURCE_DIR}/platform/net/tests/peer_case_support.cpp)
  target_link_libraries(client_game_hand_cases PRIVATE client_game client_game_socket GTest::gtest_main)
  target_compile_definitions(client_game_hand_cases PRIVATE "VEKO_RES_MODULE=\"Z:$<TARGET_FILE:VEKO_Res>\"")
  add_dependencies(client_game_hand_cases VEKO_Res)
  add_custom_command(TARGET client_game_hand_cases POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/assets/fans.dat
            $<TARGET_FILE_DIR:client_game_hand_cases>/fans.dat)
  # The whole hand's scenarios (veko_peer.game_hand) and the hostile table's
  # dropped game cases inside that hand (veko_peer.hostile_hand).
  foreach(_case game_hand game_hand_lookon game_hand_bad_bodies game_hand_closed_in_deal game_snapshot_dealing
                game_snapshot_dealing_lookon game_snapshot_playing hostile_hand_1 hostile_hand_2)
    set(_module game_hand)
    if(_case MATCHES "^hostile_")
      set(_module hostile_hand)
    endif()
    add_test(NAME client_${_case}
      COMMAND ${Python3_EXECUTABLE} -B -m veko_peer.${_module} ${_case}
              --program $<TARGET_FILE:client_game_hand_cases> --runner ${CMAKE_SOURCE_DIR}/tools/wine-run
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/peer)
    set_tests_properties(client_${_case} PROPERTIES LABELS "wine;e2e" TIMEOUT 240)
  endforeach()
endif()

if(VEKO_WIN32)
  # The game object's painting on the generated default theme.
  veko_test(client_game_paint_wine_test SOURCES game_paint_wine_test.cpp DEPS client_game client_render)
  add_dependencies(client_game_paint_wine_test default_theme client_theme_test_libraries VEKO_Res)
  target_compile_definitions(client_game_paint_wine_test PRIVATE "VEKO_RES_MODULE=\"Z:$<TARGET_FILE:VEKO_Res>\"")
  configure_file(${CMAKE_SOURCE_DIR}/assets/fans.dat
                 ${CMAKE_BINARY_DIR}/testrun/client_game_paint_wine_test/fans.dat COPYONLY)
  # Once more on the 16-bit screen, where the theme's images are made at that depth.
  veko_test_16bpp(client_game_paint_wine_test)
endif()
