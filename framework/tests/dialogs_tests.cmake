# Dialog and control tests under Wine, with a resource module of their own
# (built beside the test program) that the program loads at run time.
add_library(dialog_test_res SHARED ${CMAKE_CURRENT_LIST_DIR}/dialog_test_res.c ${CMAKE_CURRENT_LIST_DIR}/dialog_test_res.rc)
set_target_properties(dialog_test_res PROPERTIES PREFIX "")
veko_test(framework_dialog_wine_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialog_wine_test.cpp DEPS framework TIMEOUT 120)
add_dependencies(framework_dialog_wine_test dialog_test_res)
target_compile_definitions(framework_dialog_wine_test PRIVATE "DIALOG_TEST_RES=\"$<TARGET_FILE_NAME:dialog_test_res>\"")
