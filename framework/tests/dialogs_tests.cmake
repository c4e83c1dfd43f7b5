# The dialog test program (framework_dialog_wine_test) loads a resource
# module of its own, built beside it.
add_library(dialog_test_res SHARED ${CMAKE_CURRENT_LIST_DIR}/dialog_test_res.c ${CMAKE_CURRENT_LIST_DIR}/dialog_test_res.rc)
set_target_properties(dialog_test_res PROPERTIES PREFIX "")
add_dependencies(framework_dialog_wine_test dialog_test_res)
target_compile_definitions(framework_dialog_wine_test PRIVATE "DIALOG_TEST_RES=\"$<TARGET_FILE_NAME:dialog_test_res>\"")
