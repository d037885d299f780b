#include "pavo/ConversionSettings.h"

namespace pavo {

ConversionSettings& ModuleSettings()
{
    static ConversionSettings settings;
    return settings;
}

} // namespace pavo
