#include "settings/Options.h"

#include "dialogs/PendingWindow.h"

#include <QMessageBox>

namespace {
TfrmOptions::MessageHook& Hook()
{
    static TfrmOptions::MessageHook hook;
    return hook;
}
} // namespace

TfrmOptions::TfrmOptions(SettingsStore& store, QWidget* parent) : QDialog(parent), store_(store)
{
    SetUpPendingWindow(this, QStringLiteral("frmOptions"), QStringLiteral("Options"),
                       QSize(520, 420));
}

bool TfrmOptions::SaveAtExit()
{
    const StoreResult result = store_.Save();
    if (!result) ShowMessage(result.message);
    return bool(result);
}

void TfrmOptions::SetMessageHook(MessageHook hook)
{
    Hook() = std::move(hook);
}

void TfrmOptions::ShowMessage(const QString& text)
{
    if (Hook()) {
        Hook()(text);
        return;
    }
    QMessageBox::warning(this, windowTitle(), text);
}
