add_executable(pavo-bench ${CMAKE_CURRENT_LIST_DIR}/PavoBench.cpp)
target_link_libraries(pavo-bench PRIVATE vireo_com)
add_dependencies(pavo-bench PAVO vireo-regsvr)
