#pragma once

#include "settings/StoredSettings.h"

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// Ties each control of the options window to the stored value it edits, so that the window can
// show a whole set of values (the store's, a snapshot, the factory values) and take them back.
class OptionsBindings
{
public:
    // A list position; one outside the list leaves the list with no chosen entry.
    void Bind(QComboBox* list, int StoredSettings::*value);
    // An editable list: an entry of the list is kept as its position (and `typed` emptied),
    // any other text as `typed` (the position stays).
    void Bind(QComboBox* list, int StoredSettings::*position, QString StoredSettings::*typed);
    void Bind(QSpinBox* box, int StoredSettings::*value);
    void Bind(QCheckBox* box, bool StoredSettings::*value);
    void Bind(QLineEdit* field, QString StoredSettings::*value);
    // A flag shown as two exclusive choices; `whenSet` stands for true.
    void Bind(QRadioButton* whenSet, QRadioButton* whenClear, bool StoredSettings::*value);
    // The priority choices, in the order of ConversionPriority.
    void Bind(const std::vector<QRadioButton*>& choices, ConversionPriority StoredSettings::*value);

    // Controls of its own making: `show` puts the values into them, `take` takes them back.
    void Bind(std::function<void(const StoredSettings&)> show,
              std::function<void(StoredSettings&)> take);

    // A rule over several controls (which ones are enabled) that runs after every Show.
    void AfterShow(std::function<void()> rule);

    void Show(const StoredSettings& values) const;
    // Writes what the controls hold into values; members without a control stay.
    void Take(StoredSettings& values) const;

private:
    struct Binding
    {
        std::function<void(const StoredSettings&)> show;
        std::function<void(StoredSettings&)> take;
    };
    std::vector<Binding> bindings_;
    std::vector<std::function<void()>> rules_;
};
