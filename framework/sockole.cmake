# Sockets and control hosting, added to the framework library.
target_sources(framework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/afxsock.cpp)
target_link_libraries(framework PUBLIC ws2_32)
