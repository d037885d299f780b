#pragma once

#include <functional>

class OptionsBindings;
class QLineEdit;
class QTabWidget;
class QWidget;

// What the buttons of the options pages ask of their window.
struct OptionsPageActions
{
    // A "..." button beside a read-only "Output path:" field.
    std::function<void(QLineEdit* pathField)> chooseFolder;
    // "Set..." beside the read-only custom pattern field.
    std::function<void(QLineEdit* customField)> setCustomPattern;
};

// The pages of the options window with every control bound to its stored value.
QTabWidget* MakeOptionsPages(OptionsBindings& bindings, const OptionsPageActions& actions,
                             QWidget* parent);
