# Dialogs, the standard control wrappers and resource loading.
target_sources(framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dlgcore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dlgdata.cpp
  ${CMAKE_CURRENT_LIST_DIR}/winctrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/afxres_load.cpp)
