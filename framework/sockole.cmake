# Sockets and control hosting, part of the framework library.
target_sources(framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/afxsock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/afxoledisp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/afxolesite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/afxolewnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/webbrowser2.cpp)
target_link_libraries(framework PUBLIC ws2_32)
