# The client program of the connection scenarios and one CTest test per
# scenario: the peer's driver (tests/peer, veko_peer.connection) listens,
# starts the program under Wine and plays the peer's side.
find_package(Python3 COMPONENTS Interpreter REQUIRED)

add_executable(net_connection_cases connection_cases_wine.cpp)
target_link_libraries(net_connection_cases PRIVATE net GTest::gtest_main)
target_compile_definitions(net_connection_cases PRIVATE "VEKO_RES_MODULE=\"Z:$<TARGET_FILE:VEKO_Res>\"")
add_dependencies(net_connection_cases VEKO_Res QMZip)
# "QMZip.dll" is bound from the program's own folder.
add_custom_command(TARGET net_connection_cases POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:QMZip> $<TARGET_FILE_DIR:net_connection_cases>)

set(_cases paced_segment split_stream compressed close_after_last nested_waits eleventh_wait
           wait_given_up quit_in_wait transform_traffic transform_refused:short
           transform_refused:receive_fault transform_refused:send_budget zip_missing size_limits
           close_paths dispatch_exception)
foreach(_case ${_cases})
  string(REPLACE ":" "_" _name ${_case})
  add_test(NAME net_connection_${_name}
    COMMAND ${Python3_EXECUTABLE} -B -m veko_peer.connection ${_case}
            --program $<TARGET_FILE:net_connection_cases> --runner ${CMAKE_SOURCE_DIR}/tools/wine-run
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/peer)
  set_tests_properties(net_connection_${_name} PROPERTIES LABELS wine TIMEOUT 240)
endforeach()
