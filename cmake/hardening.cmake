# Release builds take Debian's hardening flags (stack protector, fortified
# libc calls, full RELRO with immediate binding; PIE is the compiler's
# default there), so the game in the package is built as Debian builds its
# own. Optimisation and debug information stay the build type's choice, and
# source paths stay real for the debugger. Sanitizer and fuzz builds keep
# their own flags: _FORTIFY_SOURCE wants optimisation and only gets in the
# sanitizers' way.
option(KX_HARDENING "Release builds: add the hardening flags of dpkg-buildflags" ON)

function(kx_dpkg_flags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${KX_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE failed)
  if(failed)
    set(flags "")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

find_program(KX_DPKG_BUILDFLAGS dpkg-buildflags)
set(KX_HARDENED OFF)
if(KX_HARDENING AND KX_DPKG_BUILDFLAGS AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"
   AND NOT KX_SANITIZE AND NOT KX_FUZZ)
  kx_dpkg_flags(CPPFLAGS kx_cppflags)
  kx_dpkg_flags(CXXFLAGS kx_cxxflags)
  kx_dpkg_flags(LDFLAGS kx_ldflags)
  add_compile_options(${kx_cppflags} ${kx_cxxflags})
  add_link_options(${kx_ldflags})
  set(KX_HARDENED ON)
  string(REPLACE ";" " " kx_shown "${kx_cppflags};${kx_cxxflags};${kx_ldflags}")
  message(STATUS "Hardening flags from dpkg-buildflags: ${kx_shown}")
endif()
