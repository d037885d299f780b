#include "jobs/DiscType.h"

int DiscTypeForMedium(int mediumCode, int currentBurnType)
{
    if (mediumCode == 2 || mediumCode == 3)
        return currentBurnType >= 1 && currentBurnType <= 4 ? currentBurnType : 0;
    if ((mediumCode >= 5 && mediumCode <= 11) || mediumCode == 15) return 5;
    return 0;
}
