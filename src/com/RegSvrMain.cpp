// vireo-regsvr [-u] LIBRARY: enters a component library in the component registry (or, with -u,
// removes it) by calling its DllRegisterServer or DllUnregisterServer.
#include "platform/ComponentFile.h"

#include <QFileInfo>
#include <cstdint>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    int first = 1;
    const bool install = !(argc > 1 && std::strcmp(argv[1], "-u") == 0);
    if (!install) ++first;
    if (argc - first != 1) {
        std::fprintf(stderr, "usage: vireo-regsvr [-u] LIBRARY\n");
        return 2;
    }
    const char* library = argv[first];
    const QString path = QFileInfo(QString::fromLocal8Bit(library)).absoluteFilePath();
    const long result = platform::RegisterComponentFileResult(path, install);
    const char* action = install ? "DllRegisterServer" : "DllUnregisterServer";
    if (result == -1)
        std::fprintf(stderr, "%s: the library cannot be loaded\n", library);
    else if (result == -2)
        std::fprintf(stderr, "%s: the library has no %s\n", library, action);
    std::printf("%s %s: 0x%08X\n", action, library, unsigned(uint32_t(result)));
    return result < 0 ? 1 : 0;
}
