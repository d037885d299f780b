// One input through the burn list loader: the item count is bounded, and what was read saves
// and loads back unchanged (but for a carriage return inside a path, which a saved line cannot
// hold and which is saved as a blank).
#include "jobs/BurnProjectFile.h"
#include "platform/IniFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const BurnProjectFile project =
        ParseBurnProject(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (project.Items.size() > 100000) std::abort();
    // A count near the bound makes one input cost a second; the round trip needs few items.
    if (project.Items.size() > 1000) return 0;
    platform::IniFile saved(QStringLiteral("fuzz.vpl"));
    saved.WriteInteger(QStringLiteral("BurnProject"), QStringLiteral("Project"), project.Position);
    saved.WriteInteger(QStringLiteral("BurnProject"), QStringLiteral("ItemCount"),
                       int(project.Items.size()));
    for (int k = 0; k < project.Items.size(); ++k)
        saved.WriteString(QStringLiteral("BurnProject"), QStringLiteral("Item%1").arg(k + 1),
                          project.Items[k]);
    QStringList expected = project.Items;
    expected.replaceInStrings(QStringLiteral("\r"), QStringLiteral(" "));
    const BurnProjectFile again = ParseBurnProject(saved.Content());
    if (again.Position != project.Position || again.Items != expected) std::abort();
    return 0;
}
