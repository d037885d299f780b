# cmake --install build --prefix PREFIX lays the program out as a desktop program:
#   PREFIX/lib/vireo-audio-converter/   the program folder: the program, vireo, vireo-regsvr, the
#                                       component libraries and the help
#   PREFIX/bin/                         links to the program, vireo and vireo-convert
#   PREFIX/share/applications/          the desktop entry
#   PREFIX/share/icons/hicolor/         the icon, as SVG and at the theme's fixed sizes
# The program folder of an installed copy is usually not writable, so the program keeps its
# settings under $XDG_CONFIG_HOME then (see platform/ProgramFolder.h).
set(VIREO_PROGRAM_DIR lib/vireo-audio-converter)

install(TARGETS VireoAudioConverter vireo vireo-regsvr RUNTIME DESTINATION ${VIREO_PROGRAM_DIR})
foreach(library PAVO FoxBurner)
    if(TARGET ${library})
        install(TARGETS ${library} LIBRARY DESTINATION ${VIREO_PROGRAM_DIR})
    endif()
endforeach()
if(TARGET vireo_help)
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/help/pages/ DESTINATION ${VIREO_PROGRAM_DIR}/help)
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/help/images DESTINATION ${VIREO_PROGRAM_DIR}/help)
endif()

install(FILES ${VIREO_DESKTOP_FILE} DESTINATION share/applications)
install(FILES ${VIREO_ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps)
foreach(size ${VIREO_ICON_SIZES})
    install(FILES ${VIREO_ICON_DIR}/${size}x${size}/apps/vireo-audio-converter.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

install(CODE "
    set(program_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VIREO_PROGRAM_DIR}\")
    set(bin_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin_dir}\")
    file(CREATE_LINK vireo \"\${program_dir}/vireo-convert\" SYMBOLIC)
    foreach(name VireoAudioConverter vireo vireo-convert)
        file(CREATE_LINK \"../${VIREO_PROGRAM_DIR}/\${name}\" \"\${bin_dir}/\${name}\" SYMBOLIC)
    endforeach()
")

# The converter creates its conversion control by class identifier, so the installed library is
# registered for the installing user (or in $VIREO_COMPONENT_REGISTRY). A staged install
# (DESTDIR, as packagers use) cannot register paths that are not final yet: the package's own
# post-install step runs vireo-regsvr instead.
if(TARGET PAVO)
    install(CODE "
        if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
            set(program_dir \"\${CMAKE_INSTALL_PREFIX}/${VIREO_PROGRAM_DIR}\")
            execute_process(COMMAND \"\${program_dir}/vireo-regsvr\" \"\${program_dir}/libPAVO.so\"
                            COMMAND_ERROR_IS_FATAL ANY)
        else()
            message(STATUS \"Staged install: run vireo-regsvr on libPAVO.so once it is in place\")
        endif()
    ")
endif()
