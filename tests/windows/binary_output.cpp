// Every test program of the Windows build writes its output in binary mode, as on Linux. In text
// mode each line would end in CR LF, and the test lists that CMake reads from the programs would
// carry the CR into the test names.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {
const bool kBinaryOutput = [] {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    return true;
}();
}  // namespace
