# Helpers of the soak and crash scripts (scripts/soak, scripts/kill-saves): a save reader
# for the shell, and a preloaded fault injector that dies inside saves.
set(CONTRAIL_SRC ${CMAKE_SOURCE_DIR}/src)
add_executable(contrail-savecheck ${CMAKE_CURRENT_LIST_DIR}/SaveCheck.cpp
  ${CONTRAIL_SRC}/progress/GameData.cpp ${CONTRAIL_SRC}/progress/SaveFileReader.cpp)
target_include_directories(contrail-savecheck PRIVATE ${CONTRAIL_SRC})

add_library(contrail_kill_in_save SHARED ${CMAKE_CURRENT_LIST_DIR}/KillInSave.cpp)
target_link_libraries(contrail_kill_in_save PRIVATE ${CMAKE_DL_LIBS})
