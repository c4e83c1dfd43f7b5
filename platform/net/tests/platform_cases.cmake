# The platform layer's requests against the scripted peer: one CTest test
# per scenario of veko_peer.platform_cases, run by the connection's driver.
add_executable(net_platform_cases platform_cases_wine.cpp peer_case_support.cpp)
target_link_libraries(net_platform_cases PRIVATE net GTest::gtest_main)
# The logon's skinned wait dialog takes the shipped layout over the
# generated dialog pictures.
target_compile_definitions(net_platform_cases PRIVATE "VEKO_RES_MODULE=\"Z:$<TARGET_FILE:VEKO_Res>\""
  "VEKO_DIALOGS_DIR=\"Z:${CMAKE_BINARY_DIR}/dialogs\""
  "VEKO_LAYOUT_FILE=\"Z:${CMAKE_SOURCE_DIR}/assets/dialogs/VEKO.thm\"")
add_dependencies(net_platform_cases VEKO_Res dlggen_run)
veko_peer_cases(net_platform_ platform_cases net_platform_cases
  exit_game_left exit_game_refused exit_game_no_reply platform_requests
  logon_wait:skinned logon_wait:plain logon_wait:refused logon_wait:lost logon_wait:unreachable)
