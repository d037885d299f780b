#include "jobs/ConversionControl.h"

#include "pavo/PavoInterface.h"

namespace {

bool Truth(const com::Variant& value)
{
    return value.ToBool().value_or(false);
}

} // namespace

TPAVO::TPAVO()
    : client_(pavo::kClsidPAVO, pavo::kIidDPAVOEvents,
              QStringLiteral("The conversion component is not registered: run vireo-regsvr %1")
                  .arg(QString::fromLatin1(pavo::kLibraryFileName)))
{
    client_.SetEventHandler([this](com::DispId event, const std::vector<com::Variant>& args) {
        if (event == pavo::kEventProcess && args.size() == 2 && OnProcess)
            OnProcess(args[0].ToDouble().value_or(0), args[1].ToDouble().value_or(0));
        else if (event == pavo::kEventError && args.size() == 1 && OnError)
            OnError(args[0].ToString().value_or(QString()));
        else if (event == pavo::kEventEnded && OnEnded)
            OnEnded();
    });
}

bool TPAVO::SetFormat(const QString& formatString, int32_t formatId, int32_t bitrate,
                      int32_t sample, int16_t channels)
{
    return Truth(
        client_.Call(pavo::kDispSetFormat, {formatString, formatId, bitrate, sample, channels}));
}

bool TPAVO::SetFileName(const QString& inFile, const QString& outFile)
{
    return Truth(client_.Call(pavo::kDispSetFileName, {inFile, outFile}));
}

bool TPAVO::StartConvert()
{
    return Truth(client_.Call(pavo::kDispStartConvert));
}

bool TPAVO::AbortConvert()
{
    return Truth(client_.Call(pavo::kDispAbortConvert));
}

bool TPAVO::SCodecID(int32_t codecId)
{
    return Truth(client_.Call(pavo::kDispSCodecID, {codecId}));
}

void TPAVO::AboutBox()
{
    client_.Call(com::kDispIdAboutBox);
}

int16_t TPAVO::Return()
{
    return client_.Get(pavo::kDispReturn).ToInt16().value_or(-1);
}

int32_t TPAVO::Priority()
{
    return client_.Get(pavo::kDispPriority).ToInt32().value_or(0);
}

void TPAVO::SetPriority(int32_t priority)
{
    client_.Put(pavo::kDispPriority, priority);
}
