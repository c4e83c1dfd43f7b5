# The platform layer's requests against the scripted peer: one CTest test
# per scenario of veko_peer.platform_cases, run by the connection's driver.
add_executable(net_platform_cases platform_cases_wine.cpp peer_case_support.cpp)
target_link_libraries(net_platform_cases PRIVATE net GTest::gtest_main)
target_compile_definitions(net_platform_cases PRIVATE "VEKO_RES_MODULE=\"Z:$<TARGET_FILE:VEKO_Res>\"")
add_dependencies(net_platform_cases VEKO_Res)
veko_peer_cases(net_platform_ platform_cases net_platform_cases
  exit_game_left exit_game_refused exit_game_no_reply platform_requests)
