#pragma once

// The burn type (1 Audio CD, 2 MP3 CD, 3 WMA CD) a medium reported by the burning engine can
// take, given the burner's current burn type; 0 when none.
int DiscTypeForMedium(int mediumCode, int currentBurnType);
