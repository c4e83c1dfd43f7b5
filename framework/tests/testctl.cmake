# The small control that the hosting test creates and registers with
# regsvr32; the test program finds it by its build path.
add_library(VekoTestCtl MODULE
  ${CMAKE_CURRENT_LIST_DIR}/testctl/testctl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testctl/testctl.def)
set_target_properties(VekoTestCtl PROPERTIES PREFIX "")
target_link_libraries(VekoTestCtl PRIVATE ole32 oleaut32 uuid)
target_link_options(VekoTestCtl PRIVATE -Wl,--enable-stdcall-fixup)
add_dependencies(framework_ole_control_wine_test VekoTestCtl)
target_compile_definitions(framework_ole_control_wine_test PRIVATE VEKO_TESTCTL_FILE="$<TARGET_FILE:VekoTestCtl>")
