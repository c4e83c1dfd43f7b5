# Wine tests of the sockets and of control hosting.
veko_test(sock_notify_wine_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sock_notify_wine_test.cpp
  DEPS framework TIMEOUT 120)
