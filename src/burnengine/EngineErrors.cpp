#include "burnengine/EngineErrors.h"

#include "burnengine/Drive.h"

#include <iterator>

namespace burnengine {

namespace {

struct ErrorEntry
{
    int32_t code;
    const char* text;
};

constexpr ErrorEntry kErrors[] = {
    {kOk, "No error"},
    {kNotInitialized, "The burning engine is not initialized"},
    {kBadArgument, "An argument of the call is invalid"},
    {kNoDevice, "No drive is selected"},
    {kUnknownDevice, "There is no drive with that letter"},
    {kNoDisc, "No disc in the drive"},
    {kDiscClosed, "The disc is closed"},
    {kNotBlank, "An audio CD can only be burned on a blank disc"},
    {kNotRewritable, "The disc is not rewritable"},
    {kNoFit, "Files do not fit on the disc"},
    {kNoProject, "No project has been created"},
    {kWrongProject, "The project is of the wrong kind for this call"},
    {kEmptyProject, "The project holds no files"},
    {kFileNotFound, "The file does not exist"},
    {kDecodeFailed, "The audio file cannot be decoded"},
    {kTooManyTracks, "An audio CD holds at most 99 tracks"},
    {kNameTaken, "A file or folder of that name is already in the project"},
    {kNotInProject, "There is no such file or folder in the project"},
    {kBusy, "The drive is busy burning or erasing"},
    {kNotPrepared, "The burn has not been prepared"},
    {kWriteFailed, "Writing the disc failed"},
    {kAborted, "The burn was aborted"},
    {kEraseFailed, "Erasing the disc failed"},
    {kImageFailed, "The file system of the disc could not be built"},
    {kImportFailed, "The previous session of the disc could not be read"},
    {kNotOffered, "This burning engine does not offer that function"},
    {kTempFailed, "The temporary folder cannot be written"},
    {kDriveFailed, "The drive did not respond"},
    {kUnsupportedMedium, "The drive cannot burn this kind of disc"},
    {kBufferTooSmall, "The buffer is too small for the answer"},
    {kImageFolder, "The image folder cannot be used"},
    {kStateFile, "The state file of the image folder is damaged"},
    {kNothingToClose, "The disc has no session to close"},
    {kFileWriteFailed, "The image file cannot be written"},
    {kStateRefused, "The state file of the image folder is not a regular file or larger than "
                    "the 64 kB a disc state file may be"},
    {kImageLink, "A file of the image folder is a link; the image folder must hold the "
                 "recorder's own files"},
    {kFolderInUse, "The image folder is in use by another burn."},
};

} // namespace

const char* EngineErrorText(int32_t code)
{
    for (const ErrorEntry& entry : kErrors)
        if (entry.code == code) return entry.text;
    return nullptr;
}

int32_t CheckWritable(MediumStatus status, bool audio)
{
    if (status == MediumStatus::Closed) return kDiscClosed;
    if (audio && status != MediumStatus::Blank) return kNotBlank;
    return kOk;
}

} // namespace burnengine
