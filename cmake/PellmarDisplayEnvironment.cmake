# What a test on a display draws with. A suite with a window draws through Qt Quick's software
# renderer and loads no OpenGL driver at all, as the application does on a display without
# direct rendering: the driver is the machine's (Mesa's software rasteriser on a virtual display,
# in whatever version the machine has), and what it keeps until exit depends on that version.
# One of them kept 128 bytes allocated inside a driver that is unloaded again before the leak
# check looks, so the check failed the suite with a stack no suppression could name, on some
# machines and not on others. A suite that needs OpenGL itself says so by its name ending in
# "OpenGLX11" and gets the display's own.
#
# pellmar_display_environment(<suite> <out-var>): the ENVIRONMENT_MODIFICATION of such a test.
function(pellmar_display_environment suite out)
  if(suite MATCHES "OpenGLX11$")
    set(${out} "QT_XCB_GL_INTEGRATION=unset:;QT_QUICK_BACKEND=unset:" PARENT_SCOPE)
  else()
    set(${out} "QT_XCB_GL_INTEGRATION=set:none;QT_QUICK_BACKEND=set:software" PARENT_SCOPE)
  endif()
endfunction()
