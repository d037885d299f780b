#include "jobs/EraseJob.h"

#include "jobs/BurnerDrives.h"
#include "jobs/FoxBurnerSDK.h"

EraseJob::EraseJob(TFoxBurnerSDK& sdk, bool quick, QObject* parent)
    : QObject(parent), sdk_(sdk), quick_(quick)
{
    connect(&sdk_, &TFoxBurnerSDK::EraseDone, this, &EraseJob::EraseDone);
}

QString EraseJob::Check()
{
    try {
        return EraseCheck(sdk_);
    } catch (const EFoxBurnerSDK& error) {
        return error.Message();
    }
}

bool EraseJob::Start()
{
    const EndReport::Starting starting(end_);
    if (running_) return false;
    errorText_ = Check();
    if (!errorText_.isEmpty()) return false;
    try {
        sdk_.Options().SetSwitch(osEjectAfterBurn, false);
        if (!sdk_.EraseDisc(quick_)) {
            errorText_ = QStringLiteral("The disc cannot be erased: ") + sdk_.ErrorText();
            return false;
        }
    } catch (const EFoxBurnerSDK& error) {
        errorText_ = error.Message();
        return false;
    }
    running_ = true;
    return true;
}

void EraseJob::EraseDone(const QString& error)
{
    if (!running_) return;
    running_ = false;
    outcome_ = error.isEmpty() ? JobOutcome::Done : JobOutcome::Failed;
    errorText_ = error;
    end_.Send([this, outcome = outcome_] { emit Finished(outcome); });
}
