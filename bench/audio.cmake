add_executable(audio-information-bench ${CMAKE_CURRENT_LIST_DIR}/AudioInformationBench.cpp)
target_link_libraries(audio-information-bench PRIVATE vireo_audio)
