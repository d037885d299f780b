#pragma once

#include "com/Dispatch.h"

// The outward face of the PAVO library as host and library share it: type library and class
// identities, program identifiers, member and event identifiers, status bits and result codes.
namespace pavo {

using com::DispId;
using com::Guid;

inline constexpr Guid kLibId{0xEFC8A100, 0x8E25, 0x4289, 0x9D, 0xF0, 0x6A,
                             0x59,       0x3A,   0xB5,   0x03, 0xDF};
inline constexpr char kLibVersion[] = "1.0";
inline constexpr char kLibHelpString[] = "PAVO ActiveX Control module";
inline constexpr char kLibHelpFile[] = "PAVO.hlp";

inline constexpr Guid kIidDPAVO{0xFD432D54, 0x28A1, 0x4678, 0x9F, 0x1F, 0x31,
                                0xE9,       0xFF,   0x17,   0xAD, 0xCF};
inline constexpr Guid kIidDPAVOEvents{0xBA5F262A, 0xFDEE, 0x4F2B, 0x87, 0x1C, 0x4C,
                                      0x61,       0x46,   0xE0,   0x9F, 0xAA};
inline constexpr Guid kClsidPAVO{0x6B4C5923, 0x2B54, 0x484B, 0xB6, 0xD5, 0xCB,
                                 0x2E,       0xBF,   0x58,   0xB4, 0x89};
inline constexpr Guid kIidDPAVOI{0xFE1A6FF6, 0xAE4E, 0x443A, 0x94, 0x5B, 0xB8,
                                 0x17,       0x87,   0xF8,   0x6B, 0xFE};
inline constexpr Guid kIidDPAVOIEvents{0x8606EB93, 0xE963, 0x4148, 0xBD, 0x69, 0x22,
                                       0x08,       0xC5,   0x88,   0xBB, 0x9B};
inline constexpr Guid kClsidPAVOI{0x66F86EC3, 0x0482, 0x4867, 0xA1, 0x63, 0x63,
                                  0xC9,       0xF3,   0x65,   0xA6, 0x57};
// The property pages have identifiers of their own making.
inline constexpr Guid kClsidPAVOPropPage{0xC6232BF6, 0x7A92, 0x43C8, 0xA0, 0x81, 0x77,
                                         0x5B,       0x3C,   0x0A,   0xE1, 0x38};
inline constexpr Guid kClsidPAVOIPropPage{0x2AE2987E, 0xE15A, 0x473E, 0xA0, 0x77, 0x83,
                                          0xC9,       0xD8,   0x1E,   0x3A, 0x75};

inline constexpr char kProgIdPAVO[] = "PAVO.PAVOCtrl.1";
inline constexpr char kProgIdPAVOI[] = "PAVO.PAVOICtrl.1";
inline constexpr char kProgIdPAVOPropPage[] = "PAVO.PAVOPropPage.1";
inline constexpr char kProgIdPAVOIPropPage[] = "PAVO.PAVOIPropPage.1";

inline constexpr char kLibraryFileName[] = "libPAVO.so";

// Set client site first, activate when visible, inside-out, cannot link inside, recompose on
// resize; the information control is also invisible at run time.
constexpr uint32_t kMiscStatusPAVO = 0x20191;
constexpr uint32_t kMiscStatusPAVOI = 0x20591;

constexpr com::HResult kSelfRegTypeLibError = com::HResult(0x80040200);
constexpr com::HResult kSelfRegClassError = com::HResult(0x80040201);

// _DPAVO
constexpr DispId kDispReturn = 1;       // property, int16
constexpr DispId kDispPriority = 2;     // property, int32
constexpr DispId kDispSetFormat = 3;    // (text, int32, int32, int32, int16) -> bool
constexpr DispId kDispSetFileName = 4;  // (text, text) -> bool
constexpr DispId kDispStartConvert = 5; // () -> bool
constexpr DispId kDispAbortConvert = 6; // () -> bool
constexpr DispId kDispSCodecID = 8;     // (int32) -> bool

// _DPAVOEvents
constexpr DispId kEventProcess = 1; // (double nCurrent, double nTotal)
constexpr DispId kEventError = 2;   // (text): why a conversion ended without its final Process
// (): the last thing a conversion thread does, after its final Process or Error; a host may
// release the control or start the next conversion from then on without waiting.
constexpr DispId kEventEnded = 3;

// _DPAVOI
constexpr DispId kDispFormatID = 1;       // int32
constexpr DispId kDispFormatString = 2;   // text
constexpr DispId kDispBitrate = 3;        // int32
constexpr DispId kDispSample = 4;         // int32
constexpr DispId kDispChannels = 5;       // int32
constexpr DispId kDispCodecName = 6;      // text
constexpr DispId kDispDuration = 7;       // int32, milliseconds
constexpr DispId kDispGetInformation = 8; // (text) -> bool

// Priority values of the conversion control.
constexpr int32_t kPriorityIdle = 1;
constexpr int32_t kPriorityNormal = 2;
constexpr int32_t kPriorityHigh = 3;
constexpr int32_t kPriorityRealTime = 4;

} // namespace pavo
