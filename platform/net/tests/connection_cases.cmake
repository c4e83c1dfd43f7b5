# The client program of the connection scenarios and one CTest test per
# scenario: the peer's driver (tests/peer, veko_peer.connection) listens,
# starts the program under Wine and plays the peer's side.
find_package(Python3 COMPONENTS Interpreter REQUIRED)

add_executable(net_connection_cases connection_cases_wine.cpp peer_case_support.cpp)
target_link_libraries(net_connection_cases PRIVATE net GTest::gtest_main)
target_compile_definitions(net_connection_cases PRIVATE "VEKO_RES_MODULE=\"Z:$<TARGET_FILE:VEKO_Res>\"")
add_dependencies(net_connection_cases VEKO_Res QMZip)
# "QMZip.dll" is bound from the program's own folder.
add_custom_command(TARGET net_connection_cases POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:QMZip> $<TARGET_FILE_DIR:net_connection_cases>)

set(_cases paced_segment split_stream compressed close_after_last close_while_suspended reset_while_suspended nested_waits
           eleventh_wait wait_given_up quit_in_wait transform_traffic transform_refused:short
           transform_refused:receive_fault transform_refused:send_budget zip_missing size_limits
           close_paths dispatch_exception)
foreach(_case ${_cases})
  string(REPLACE ":" "_" _name ${_case})
  add_test(NAME net_connection_${_name}
    COMMAND ${Python3_EXECUTABLE} -B -m veko_peer.connection ${_case}
            --program $<TARGET_FILE:net_connection_cases> --runner ${CMAKE_SOURCE_DIR}/tools/wine-run
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/peer)
  # Connect reads the prefix's proxy key, which the connect path's tests
  # write; the boxes shown must not cover the tests that read the screen.
  set_tests_properties(net_connection_${_name} PROPERTIES LABELS wine TIMEOUT 240
    RESOURCE_LOCK "wine_proxy_registry;wine_screen")
endforeach()

# The connect path: one CTest test per scenario of veko_peer.proxies, with
# real proxies where a user would meet them. They write the proxy values
# into the one Wine prefix: a resource lock keeps them apart, and apart from
# every other test whose program connects.
add_executable(net_proxy_cases proxy_cases_wine.cpp peer_case_support.cpp)
target_link_libraries(net_proxy_cases PRIVATE net GTest::gtest_main)
target_compile_definitions(net_proxy_cases PRIVATE "VEKO_RES_MODULE=\"Z:$<TARGET_FILE:VEKO_Res>\"")
add_dependencies(net_proxy_cases VEKO_Res)
set(_proxy_cases direct dante_socks4 dante_socks5 dante_refused microsocks_auth microsocks_wrong socks4a
                 socks5_domain_ipv6 socks5_domain_bound socks_silent p80port http_settings_direct
                 http_settings_failed proxy_unreachable unknown_host connect_hangs close_in_connect relay
                 relay_redirects relay_four_redirects relay_long_header relay_via_tinyproxy tinyproxy_connect
                 tinyproxy_auth tinyproxy_wrong)
foreach(_case ${_proxy_cases})
  add_test(NAME net_proxy_${_case}
    COMMAND ${Python3_EXECUTABLE} -B -m veko_peer.proxies ${_case}
            --program $<TARGET_FILE:net_proxy_cases> --runner ${CMAKE_SOURCE_DIR}/tools/wine-run
            --workdir ${CMAKE_BINARY_DIR}/proxy-runs
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/peer)
  set_tests_properties(net_proxy_${_case} PROPERTIES LABELS wine TIMEOUT 240
    RESOURCE_LOCK "wine_proxy_registry;wine_screen")
endforeach()
