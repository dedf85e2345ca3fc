# Installs the build into PREFIX and checks that every file is where the desktop and the
# program look for it: the program finds its shipped tables in ../DATADIR/almarin/data
# beside its own folder.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()
set(id example.orvanel.Almarin)
set(expected
  ${BINDIR}/almarin
  ${DATADIR}/almarin/data/Deník.dbf
  ${DATADIR}/almarin/data/Svákty.dbf
  ${DATADIR}/applications/${id}.desktop
  ${DATADIR}/metainfo/${id}.metainfo.xml
  ${DATADIR}/icons/hicolor/48x48/apps/${id}.png
  ${DATADIR}/icons/hicolor/128x128/apps/${id}.png
  ${DATADIR}/icons/hicolor/scalable/apps/${id}.svg)
foreach(file ${expected})
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
if(NOT IS_DIRECTORY ${PREFIX}/${BINDIR}/../${DATADIR}/almarin/data)
  message(FATAL_ERROR "the shipped tables are not in ../${DATADIR}/almarin/data seen from ${BINDIR}")
endif()
file(GLOB hidden ${PREFIX}/${DATADIR}/almarin/data/.*)
if(hidden)
  message(FATAL_ERROR "files of the source tree went along: ${hidden}")
endif()
# Only the program and its files: no test, benchmark or tool goes along.
file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(FILTER installed EXCLUDE REGEX "^${DATADIR}/almarin/data/")
list(FILTER expected EXCLUDE REGEX "^${DATADIR}/almarin/data/")
list(LENGTH installed count)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
  message(FATAL_ERROR "installed ${count} files, expected ${wanted}: ${installed}")
endif()
file(REMOVE_RECURSE ${PREFIX})
