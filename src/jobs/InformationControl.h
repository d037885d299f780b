#pragma once

#include "com/DispatchClient.h"

#include <QString>

// The program's wrapper of the PAVO media information control, created by its class identifier.
// Unavailable, with ErrorText(), when the library is not registered. Used on one thread.
class TPAVOI
{
public:
    TPAVOI();

    bool IsAvailable() const { return client_.IsAvailable(); }
    const QString& ErrorText() const { return client_.ErrorText(); }

    // Fills the properties from the file's last audio stream; false leaves them as they were.
    bool GetInformation(const QString& fileName);
    void AboutBox();

    int32_t FormatID();
    void SetFormatID(int32_t formatId);
    QString FormatString();
    int32_t Bitrate();
    int32_t Sample();
    int32_t Channels();
    QString CodecName();
    // Milliseconds.
    int32_t Duration();

private:
    int32_t Number(com::DispId property);
    QString Text(com::DispId property);

    com::DispatchClient client_;
};
