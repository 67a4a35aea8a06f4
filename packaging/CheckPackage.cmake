# Makes the Debian package of the build in BINARY_DIR into WORK_DIR and
# checks that it holds every part the programs need installed, unpacked
# into a scratch root: the files, their sizes and formats, the control
# fields, and what lintian and appstreamcli say of it. DESIGNER_DIR is
# where the build placed OMDev: the help and tutorial programs beside it
# must be carried as they are there. VERSION is the project's version.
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
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -c failed on ${debs}")
endif()
execute_process(COMMAND dpkg-deb -f ${debs} Depends OUTPUT_VARIABLE depends)
execute_process(COMMAND dpkg-deb -f ${debs} Maintainer OUTPUT_VARIABLE maintainer OUTPUT_STRIP_TRAILING_WHITESPACE)
set(root ${WORK_DIR}/root)
execute_process(COMMAND dpkg-deb -x ${debs} ${root} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed on ${debs}")
endif()

set(icons_dir "\\./usr/share/icons/hicolor")
# Each part as a line of the listing ends: permissions and path.
set(parts
  "^-rwxr-xr-x .* \\./usr/lib/ombrix/OMDev$"
  "^-rwxr-xr-x .* \\./usr/lib/ombrix/omdev\\.bin$"
  "^-rwxr-xr-x .* \\./usr/lib/ombrix/omtool$"
  "^l.* \\./usr/bin/OMDev -> \\.\\./lib/ombrix/OMDev$"
  "^l.* \\./usr/bin/omtool -> \\.\\./lib/ombrix/omtool$"
  "^-rw-r--r-- .* \\./usr/share/applications/ombrix-developer\\.desktop$"
  "^-rw-r--r-- .* \\./usr/share/mime/packages/ombrix-developer\\.xml$"
  "^-rw-r--r-- .* \\./usr/share/metainfo/com\\.dravenna\\.OmbrixDeveloper\\.metainfo\\.xml$"
  "^-rw-r--r-- .* \\./usr/share/doc/ombrix-developer/copyright$"
  "^-rw-r--r-- .* \\./usr/share/doc/ombrix-developer/changelog\\.gz$"
  "^-rw-r--r-- .* \\./usr/share/man/man1/OMDev\\.1\\.gz$"
  "^-rw-r--r-- .* \\./usr/share/man/man1/Ombrix\\.1\\.gz$"
  "^-rw-r--r-- .* \\./usr/share/man/man1/omtool\\.1\\.gz$"
  "^-rw-r--r-- .* ${icons_dir}/scalable/apps/ombrix-developer\\.svg$"
  "^-rw-r--r-- .* ${icons_dir}/scalable/mimetypes/application-x-ombrix-project\\.svg$")
set(sizes 16 22 24 32 48 64 128 256)
foreach(size IN LISTS sizes)
  list(APPEND parts
    "^-rw-r--r-- .* ${icons_dir}/${size}x${size}/apps/ombrix-developer\\.png$"
    "^-rw-r--r-- .* ${icons_dir}/${size}x${size}/mimetypes/application-x-ombrix-project\\.png$")
endforeach()
# The help and tutorial programs with their pages, each file as the build
# placed it beside the designer.
foreach(folder Help Tutorial)
  file(GLOB_RECURSE carried RELATIVE ${DESIGNER_DIR} ${DESIGNER_DIR}/${folder}/*)
  foreach(file IN LISTS carried)
    string(REGEX REPLACE "([][.+*?()^$|\\\\])" "\\\\\\1" escaped "${file}")
    list(APPEND parts "^-.* \\./usr/lib/ombrix/${escaped}$")
  endforeach()
endforeach()
string(REPLACE "\n" ";" lines "${contents}")
foreach(part IN LISTS parts)
  set(found FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "${part}")
      set(found TRUE)
      break()
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "the package lacks ${part}; it holds:\n${contents}")
  endif()
endforeach()

foreach(needed libqt6widgets6 libqt6svg6 qt6-qpa-plugins libsdl2-2.0-0 binutils)
  if(NOT depends MATCHES "(^|, )${needed}( |,|$)")
    message(FATAL_ERROR "the package does not depend on ${needed}: ${depends}")
  endif()
endforeach()
if(NOT maintainer MATCHES "^[^<>]+ <[^@<> ]+@[^@<> ]+\\.[^@<> .]+>$" OR maintainer MATCHES "@localhost")
  message(FATAL_ERROR "the maintainer is not a name with a mail address: ${maintainer}")
endif()

# Each PNG icon is as many pixels square as its folder says (the width and
# height of a PNG are the 4-byte numbers at offset 16 and 20).
foreach(size IN LISTS sizes)
  foreach(icon apps/ombrix-developer.png mimetypes/application-x-ombrix-project.png)
    set(path ${root}/usr/share/icons/hicolor/${size}x${size}/${icon})
    file(READ ${path} header LIMIT 24 HEX)
    math(EXPR hex_size "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${hex_size}" 2 -1 digits)
    string(LENGTH "${digits}" length)
    while(length LESS 8)
      string(PREPEND digits 0)
      string(LENGTH "${digits}" length)
    endwhile()
    if(NOT header STREQUAL "89504e470d0a1a0a0000000d49484452${digits}${digits}")
      message(FATAL_ERROR "${icon} in ${size}x${size} is not a ${size} x ${size} PNG: ${header}")
    endif()
  endforeach()
endforeach()
file(READ ${root}/usr/share/icons/hicolor/scalable/apps/ombrix-developer.svg svg)
if(NOT svg MATCHES "<svg [^>]*viewBox=\"0 0 [0-9]+ [0-9]+\"" OR NOT svg MATCHES "<rect ")
  message(FATAL_ERROR "the scalable icon is not a drawing in SVG:\n${svg}")
endif()

# The copyright file in the machine-readable format, with a licence for
# every file; the changelog of this version, by the maintainer.
file(READ ${root}/usr/share/doc/ombrix-developer/copyright copyright)
if(NOT copyright MATCHES "^Format: https://www\\.debian\\.org/doc/packaging-manuals/copyright-format/1\\.0/\n"
   OR NOT copyright MATCHES "\nFiles: \\*\nCopyright: [^\n]+\nLicense: ([^\n]+)\n")
  message(FATAL_ERROR "the copyright file is not in the machine-readable format:\n${copyright}")
endif()
set(licence "${CMAKE_MATCH_1}")
if(NOT copyright MATCHES "\nLicense: ${licence}\n [^\n]")
  message(FATAL_ERROR "the copyright file names the licence ${licence} without its text:\n${copyright}")
endif()
execute_process(COMMAND gzip -dc ${root}/usr/share/doc/ombrix-developer/changelog.gz
  RESULT_VARIABLE status OUTPUT_VARIABLE changelog)
string(REGEX REPLACE "([.+])" "\\\\\\1" version_pattern "${VERSION}")
string(REGEX REPLACE "([.+()])" "\\\\\\1" maintainer_pattern "${maintainer}")
if(NOT status EQUAL 0 OR NOT changelog MATCHES "^ombrix-developer \\(${version_pattern}\\) [a-z]+; urgency=[a-z]+\n"
   OR NOT changelog MATCHES "\n -- ${maintainer_pattern}  [A-Z][a-z][a-z], [0-9]")
  message(FATAL_ERROR "the changelog does not begin with this version by ${maintainer}:\n${changelog}")
endif()

# The manual pages: each answers to its program's name, without warnings.
foreach(page OMDev Ombrix omtool)
  execute_process(COMMAND man --warnings -E UTF-8 -l -Tutf8 ${root}/usr/share/man/man1/${page}.1.gz
    COMMAND col -bx
    RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "" OR NOT text MATCHES "\nNAME\n +${page} +- ")
    message(FATAL_ERROR "the manual page of ${page} does not read well (${status}):\n${warnings}\n${text}")
  endif()
endforeach()

execute_process(COMMAND appstreamcli validate-tree --no-net --strict ${root}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "appstreamcli does not accept the package's metainfo:\n${out}\n${err}")
endif()
execute_process(COMMAND lintian --fail-on error ${debs}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lintian finds errors in the package:\n${out}\n${err}")
endif()
if(out)
  message(STATUS "lintian:\n${out}")
endif()
message(STATUS "package ${debs} holds every part")
