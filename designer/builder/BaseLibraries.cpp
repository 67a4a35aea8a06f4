#include "designer/builder/BaseLibraries.h"

#include <array>

namespace designer {

namespace {

// A family of libraries by the start of their file names: "libc.so."
// names one library, "libxcb-" every library of that family.
struct BaseFamily {
    std::string_view prefix;
    std::string_view reason;
};

// What a console never carries. Everything else that the player loads
// goes into its lib/ folder.
constexpr std::array kBase{
    // The C library family: it must match the machine's kernel interface
    // and its loader, and every program on the machine shares it.
    BaseFamily{"ld-linux", "the dynamic loader; it is the C library's own"},
    BaseFamily{"linux-vdso.so.", "not a file: the kernel maps it into every process"},
    BaseFamily{"libc.so.", "the C library"},
    BaseFamily{"libm.so.", "part of the C library"},
    BaseFamily{"libpthread.so.", "part of the C library"},
    BaseFamily{"libdl.so.", "part of the C library"},
    BaseFamily{"librt.so.", "part of the C library"},
    BaseFamily{"libutil.so.", "part of the C library"},
    BaseFamily{"libresolv.so.", "part of the C library"},
    BaseFamily{"libanl.so.", "part of the C library"},
    BaseFamily{"libnss_", "the C library's name services, chosen by the machine's nsswitch.conf"},
    // The X client libraries that speak the machine's X server protocol;
    // every X desktop has them.
    BaseFamily{"libX11.so.", "the X client library"},
    BaseFamily{"libX11-xcb.so.", "part of the X client library"},
    BaseFamily{"libXau.so.", "X authorization, needed by the X client library"},
    BaseFamily{"libXdmcp.so.", "X display manager protocol, needed by the X client library"},
    BaseFamily{"libxcb.so.", "the X protocol library"},
    // libxcb's own protocol extensions (one Debian source with libxcb);
    // the xcb-util helper libraries are not among them and are carried.
    BaseFamily{"libxcb-dri2.so.", "an X protocol extension of libxcb"},
    BaseFamily{"libxcb-dri3.so.", "an X protocol extension of libxcb"},
    BaseFamily{"libxcb-glx.so.", "an X protocol extension of libxcb"},
    BaseFamily{"libxcb-present.so.", "an X protocol extension of libxcb"},
    BaseFamily{"libxcb-randr.so.", "an X protocol extension of libxcb"},
    BaseFamily{"libxcb-render.so.", "an X protocol extension of libxcb"},
    BaseFamily{"libxcb-shape.so.", "an X protocol extension of libxcb"},
    BaseFamily{"libxcb-shm.so.", "an X protocol extension of libxcb"},
    BaseFamily{"libxcb-sync.so.", "an X protocol extension of libxcb"},
    BaseFamily{"libxcb-xfixes.so.", "an X protocol extension of libxcb"},
    BaseFamily{"libxcb-xinerama.so.", "an X protocol extension of libxcb"},
    BaseFamily{"libxcb-xinput.so.", "an X protocol extension of libxcb"},
    BaseFamily{"libxcb-xkb.so.", "an X protocol extension of libxcb"},
    BaseFamily{"libxcb-xv.so.", "an X protocol extension of libxcb"},
    // OpenGL is the machine's graphics driver: a carried copy would not
    // know its hardware.
    BaseFamily{"libGL.so.", "OpenGL: the machine's graphics driver"},
    BaseFamily{"libEGL", "EGL: the machine's graphics driver (also its vendor libraries)"},
    BaseFamily{"libGLX", "GLX: the machine's graphics driver (also its vendor libraries)"},
    BaseFamily{"libOpenGL.so.", "OpenGL: the machine's graphics driver"},
    BaseFamily{"libGLESv", "OpenGL ES: the machine's graphics driver"},
    BaseFamily{"libGLdispatch.so.", "the OpenGL vendor dispatch of the machine's driver"},
    BaseFamily{"libglapi.so.", "part of the machine's Mesa driver"},
    BaseFamily{"libgbm.so.", "buffer management of the machine's graphics driver"},
    BaseFamily{"libdrm", "the kernel graphics interface of the machine's driver"},
    // Sound goes through the machine's ALSA configuration and plugins,
    // which must match its own library.
    BaseFamily{"libasound.so.", "ALSA: its configuration and plugins are the machine's"},
};

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool IsBaseLibrary(std::string_view fileName)
{
    for (const BaseFamily& family : kBase)
        if (StartsWith(fileName, family.prefix))
            return true;
    return false;
}

}  // namespace designer
