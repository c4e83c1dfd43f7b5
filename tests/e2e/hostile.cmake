# The hostile server against VEKO.exe (hostile_e2e.py, cases from
# tests/peer/veko_peer/hostile.py): a rotating sample, the day's order of the
# table for at most seven minutes, in the default run; the whole table in
# shards under the label hostile_full (ctest -L hostile_full), kept out of the
# default run by the label long.
set(_hostile_args --dist ${CMAKE_INSTALL_PREFIX} --launcher $<TARGET_FILE:e2e_launcher>
    --answerer $<TARGET_FILE:boxanswer> --runner ${CMAKE_SOURCE_DIR}/tools/wine-run --session ${_env})
add_test(NAME e2e_hostile_sample
  COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_CURRENT_SOURCE_DIR}/hostile_e2e.py --sample 420 ${_hostile_args}
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
set_tests_properties(e2e_hostile_sample PROPERTIES LABELS e2e TIMEOUT 600 FIXTURES_REQUIRED e2e_prefix)
set(_hostile_shards 12)
foreach(_i RANGE 1 ${_hostile_shards})
  add_test(NAME e2e_hostile_full_${_i}
    COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_CURRENT_SOURCE_DIR}/hostile_e2e.py --shard ${_i}/${_hostile_shards}
            ${_hostile_args}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(e2e_hostile_full_${_i} PROPERTIES LABELS "long;hostile_full" TIMEOUT 5400
    FIXTURES_REQUIRED e2e_prefix)
endforeach()
