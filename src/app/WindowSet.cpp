#include "app/WindowSet.h"

#include "burner/Burner.h"
#include "burner/Burning.h"
#include "burner/Device.h"
#include "burner/EraseProgress.h"
#include "convert/Converter.h"
#include "dialogs/Confirm.h"
#include "effects/TransUt.h"
#include "joiner/Joiner.h"
#include "mainwin/Main.h"
#include "ripper/CustomName.h"
#include "ripper/RProgressUt.h"
#include "ripper/Ripper.h"
#include "settings/Options.h"
#include "settings/PathSelect.h"
#include "splitter/Splitter.h"

#include <cassert>

namespace {
WindowSet* current = nullptr;
}

template <typename Window> Window* WindowSet::Create()
{
    auto window = std::make_unique<Window>();
    Window* pointer = window.get();
    created_.push_back(std::move(window));
    return pointer;
}

WindowSet::WindowSet()
{
    assert(!current);
    current = this;
    Main = Create<TfrmMain>();
    Options = Create<TfrmOptions>();
    PathSelect = Create<TfrmPathSelect>();
    Confirm = Create<TfrmConfirm>();
    Splitter = Create<TfrmSplitter>();
    Burner = Create<TfrmBurner>();
    Joiner = Create<TfrmJoiner>();
    Converter = Create<TfrmConverter>();
    BurningProgress = Create<TfrmBurningProgress>();
    Device = Create<TfrmDevice>();
    EraseProgress = Create<TfrmEraseProgress>();
    CustomFileName = Create<TfrmCustomFileName>();
    Ripper = Create<TfrmRipper>();
    RProgress = Create<TfrmRProgress>();
    Trans = Create<TfrmTrans>();
}

WindowSet::~WindowSet()
{
    while (!created_.empty())
        created_.pop_back();
    current = nullptr;
}

QStringList WindowSet::CreationOrder() const
{
    QStringList names;
    for (const auto& window : created_)
        names << window->objectName();
    return names;
}

WindowSet& Windows()
{
    assert(current);
    return *current;
}

void ShowMessage(const QString& text)
{
    TfrmConfirm* dialog = Windows().Confirm;
    dialog->SetConfirmMessage(text);
    dialog->SetMessageMode(true);
    dialog->ShowModal();
}

bool AskYesNo(const QString& question)
{
    TfrmConfirm* dialog = Windows().Confirm;
    dialog->SetConfirmMessage(question);
    dialog->SetMessageMode(false);
    return dialog->ShowModal() == TfrmConfirm::kYes;
}
