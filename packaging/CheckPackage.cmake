# Makes the Debian package of the build in BINARY_DIR into WORK_DIR and
# checks that it holds every part the designer needs installed.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
  COMMAND cpack --config ${BINARY_DIR}/CPackConfig.cmake -G DEB -B ${WORK_DIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}\n${err}")
endif()
file(GLOB debs ${WORK_DIR}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${WORK_DIR}, found: ${debs}")
endif()
execute_process(COMMAND dpkg-deb -c ${debs} RESULT_VARIABLE status OUTPUT_VARIABLE contents)
execute_process(COMMAND dpkg-deb -f ${debs} Depends OUTPUT_VARIABLE depends)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -c failed on ${debs}")
endif()

# Each part as a line of the listing ends: permissions and path.
set(parts
  "^-rwxr-xr-x .* \\./usr/lib/ombrix/OMDev$"
  "^-rwxr-xr-x .* \\./usr/lib/ombrix/omdev\\.bin$"
  "^-rwxr-xr-x .* \\./usr/lib/ombrix/omtool$"
  "^l.* \\./usr/bin/OMDev -> \\.\\./lib/ombrix/OMDev$"
  "^l.* \\./usr/bin/omtool -> \\.\\./lib/ombrix/omtool$"
  "^-rw-r--r-- .* \\./usr/share/applications/ombrix-developer\\.desktop$"
  "^-rw-r--r-- .* \\./usr/share/mime/packages/ombrix-developer\\.xml$"
  "^-rw-r--r-- .* \\./usr/share/icons/hicolor/32x32/apps/ombrix-developer\\.png$"
  "^-rw-r--r-- .* \\./usr/share/icons/hicolor/32x32/mimetypes/application-x-ombrix-project\\.png$")
string(REPLACE "\n" ";" lines "${contents}")
foreach(part IN LISTS parts)
  set(found FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "${part}")
      set(found TRUE)
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "the package lacks ${part}; it holds:\n${contents}")
  endif()
endforeach()
foreach(needed libqt6widgets6 qt6-qpa-plugins binutils)
  if(NOT depends MATCHES "${needed}")
    message(FATAL_ERROR "the package does not depend on ${needed}: ${depends}")
  endif()
endforeach()
message(STATUS "package ${debs} holds every part")
