#include "options/OptionsBindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

void OptionsBindings::Bind(QComboBox* list, int StoredSettings::*value)
{
    bindings_.push_back({[=](const StoredSettings& v) {
                             const int position = v.*value;
                             list->setCurrentIndex(
                                 position >= 0 && position < list->count() ? position : -1);
                         },
                         [=](StoredSettings& v) { v.*value = list->currentIndex(); }});
}

void OptionsBindings::Bind(QComboBox* list, int StoredSettings::*position,
                           QString StoredSettings::*typed)
{
    bindings_.push_back({[=](const StoredSettings& v) {
                             const int at = v.*position;
                             list->setCurrentIndex(at >= 0 && at < list->count() ? at : -1);
                             if (!(v.*typed).trimmed().isEmpty()) list->setEditText(v.*typed);
                         },
                         [=](StoredSettings& v) {
                             const QString text = list->currentText().trimmed();
                             const int at = list->findText(text);
                             if (at >= 0 || text.isEmpty()) {
                                 if (at >= 0) v.*position = at;
                                 (v.*typed).clear();
                             } else {
                                 v.*typed = text;
                             }
                         }});
}

void OptionsBindings::Bind(std::function<void(const StoredSettings&)> show,
                           std::function<void(StoredSettings&)> take)
{
    bindings_.push_back({std::move(show), std::move(take)});
}

void OptionsBindings::Bind(QSpinBox* box, int StoredSettings::*value)
{
    bindings_.push_back({[=](const StoredSettings& v) { box->setValue(v.*value); },
                         [=](StoredSettings& v) { v.*value = box->value(); }});
}

void OptionsBindings::Bind(QCheckBox* box, bool StoredSettings::*value)
{
    bindings_.push_back({[=](const StoredSettings& v) { box->setChecked(v.*value); },
                         [=](StoredSettings& v) { v.*value = box->isChecked(); }});
}

void OptionsBindings::Bind(QLineEdit* field, QString StoredSettings::*value)
{
    bindings_.push_back({[=](const StoredSettings& v) { field->setText(v.*value); },
                         [=](StoredSettings& v) { v.*value = field->text(); }});
}

void OptionsBindings::Bind(QRadioButton* whenSet, QRadioButton* whenClear,
                           bool StoredSettings::*value)
{
    bindings_.push_back(
        {[=](const StoredSettings& v) { (v.*value ? whenSet : whenClear)->setChecked(true); },
         [=](StoredSettings& v) { v.*value = whenSet->isChecked(); }});
}

void OptionsBindings::Bind(const std::vector<QRadioButton*>& choices,
                           ConversionPriority StoredSettings::*value)
{
    bindings_.push_back({[=](const StoredSettings& v) {
                             const auto position = std::size_t(v.*value);
                             if (position < choices.size()) choices[position]->setChecked(true);
                         },
                         [=](StoredSettings& v) {
                             for (std::size_t i = 0; i < choices.size(); ++i)
                                 if (choices[i]->isChecked())
                                     v.*value = static_cast<ConversionPriority>(i);
                         }});
}

void OptionsBindings::AfterShow(std::function<void()> rule)
{
    rules_.push_back(std::move(rule));
}

void OptionsBindings::Show(const StoredSettings& values) const
{
    for (const Binding& binding : bindings_)
        binding.show(values);
    for (const auto& rule : rules_)
        rule();
}

void OptionsBindings::Take(StoredSettings& values) const
{
    for (const Binding& binding : bindings_)
        binding.take(values);
}
