# folivo_run_generator(TARGET GENERATOR OUTPUT_FOLDER COMMENT) runs a
# generator program of ours at build time, off screen (a build machine has
# no display), to write OUTPUT_FOLDER. A stamp reruns it whenever the
# generator is rebuilt.
function(folivo_run_generator target generator output_folder comment)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:${generator}> ${output_folder}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${generator}
    COMMENT "${comment}"
    VERBATIM
  )
  add_custom_target(${target} ALL DEPENDS ${stamp})
endfunction()
