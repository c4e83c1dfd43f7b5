# Wine tests of the sockets and of control hosting.
veko_test(sock_notify_wine_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sock_notify_wine_test.cpp
  DEPS framework TIMEOUT 120)

# The small control the hosting tests create and register.
add_library(VekoTestCtl MODULE
  ${CMAKE_CURRENT_LIST_DIR}/testctl/testctl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testctl/testctl.def)
set_target_properties(VekoTestCtl PROPERTIES PREFIX "")
target_link_libraries(VekoTestCtl PRIVATE ole32 oleaut32 uuid)
target_link_options(VekoTestCtl PRIVATE -Wl,--enable-stdcall-fixup)

veko_test(ole_control_wine_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ole_control_wine_test.cpp
  DEPS framework TIMEOUT 180)
add_dependencies(ole_control_wine_test VekoTestCtl)
target_compile_definitions(ole_control_wine_test PRIVATE VEKO_TESTCTL_FILE="$<TARGET_FILE:VekoTestCtl>")
