#pragma once

#include <cstdint>

namespace burnengine {

// The engine's status codes. 0 is success; the binding keeps its own codes from 0x1000 up, so
// these stay small. Each has one fixed text, answered by GetText.
enum EngineError : int32_t
{
    kOk = 0,
    kNotInitialized = 1,
    kBadArgument = 2,
    kNoDevice = 3,
    kUnknownDevice = 4,
    kNoDisc = 5,
    kDiscClosed = 6,
    kNotBlank = 7,
    kNotRewritable = 8,
    kNoFit = 9,
    kNoProject = 10,
    kWrongProject = 11,
    kEmptyProject = 12,
    kFileNotFound = 13,
    kDecodeFailed = 14,
    kTooManyTracks = 15,
    kNameTaken = 16,
    kNotInProject = 17,
    kBusy = 18,
    kNotPrepared = 19,
    kWriteFailed = 20,
    kAborted = 21,
    kEraseFailed = 22,
    kImageFailed = 23,
    kImportFailed = 24,
    kNotOffered = 25,
    kTempFailed = 26,
    kDriveFailed = 27,
    kUnsupportedMedium = 28,
    kBufferTooSmall = 29,
    kImageFolder = 30,
    kStateFile = 31,
    kNothingToClose = 32,
    kFileWriteFailed = 33,
    kStateRefused = 34,
    kImageLink = 35,
    kFolderInUse = 36,
};

// The text of a code; nullptr for a code the engine does not have.
const char* EngineErrorText(int32_t code);

} // namespace burnengine
