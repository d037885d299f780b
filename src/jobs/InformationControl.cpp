#include "jobs/InformationControl.h"

#include "pavo/PavoInterface.h"

TPAVOI::TPAVOI()
    : client_(
          pavo::kClsidPAVOI, pavo::kIidDPAVOIEvents,
          QStringLiteral("The media information component is not registered: run vireo-regsvr %1")
              .arg(QString::fromLatin1(pavo::kLibraryFileName)))
{
}

bool TPAVOI::GetInformation(const QString& fileName)
{
    return client_.Call(pavo::kDispGetInformation, {fileName}).ToBool().value_or(false);
}

void TPAVOI::AboutBox()
{
    client_.Call(com::kDispIdAboutBox);
}

int32_t TPAVOI::Number(com::DispId property)
{
    return client_.Get(property).ToInt32().value_or(0);
}

QString TPAVOI::Text(com::DispId property)
{
    return client_.Get(property).ToString().value_or(QString());
}

int32_t TPAVOI::FormatID()
{
    return Number(pavo::kDispFormatID);
}

void TPAVOI::SetFormatID(int32_t formatId)
{
    client_.Put(pavo::kDispFormatID, formatId);
}

QString TPAVOI::FormatString()
{
    return Text(pavo::kDispFormatString);
}

int32_t TPAVOI::Bitrate()
{
    return Number(pavo::kDispBitrate);
}

int32_t TPAVOI::Sample()
{
    return Number(pavo::kDispSample);
}

int32_t TPAVOI::Channels()
{
    return Number(pavo::kDispChannels);
}

QString TPAVOI::CodecName()
{
    return Text(pavo::kDispCodecName);
}

int32_t TPAVOI::Duration()
{
    return Number(pavo::kDispDuration);
}
