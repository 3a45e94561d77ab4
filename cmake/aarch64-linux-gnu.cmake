# Cross-builds the arm64 (aarch64) Linux programs with Debian's g++-aarch64-linux-gnu against
# the arm64 libraries installed beside the machine's own (dpkg --add-architecture arm64: Qt 6,
# Expat and GoogleTest). Qt's code generators (moc, uic) are the machine's own, which Debian
# shares between architectures. The Debian package is made for arm64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Only the arm64 libraries' folders (/usr/lib/aarch64-linux-gnu) are searched.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(ADIF2TABULON_DEBIAN_ARCHITECTURE arm64)
# pkg-config (through which CMake finds Expat) reads the arm64 libraries' descriptions only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
