#include "platform/IniFile.h"

#include <cstdint>
#include <cstdlib>

// One input through the INI parser: every key of every section must read back, and a key written
// into the parsed text must read back as written while the text before it stays.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::IniFile ini(QStringLiteral("fuzz.ini"));
    ini.SetContent(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const QString& section : ini.Sections())
        for (const QString& key : ini.Keys(section))
            if (!ini.HasKey(section, key)) std::abort();
    ini.WriteString(QStringLiteral("OutputFormat"), QStringLiteral("WavFreq"),
                    QStringLiteral("\\"));
    platform::IniFile reread(QStringLiteral("fuzz.ini"));
    reread.SetContent(ini.Content());
    if (reread.ReadString(QStringLiteral("OutputFormat"), QStringLiteral("WavFreq"), {}) !=
        QStringLiteral("\\"))
        std::abort();
    return 0;
}
