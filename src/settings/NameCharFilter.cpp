#include "settings/NameCharFilter.h"

#include "settings/OptionsRules.h"

QValidator::State TNameCharFilter::validate(QString& input, int& pos) const
{
    DropForbiddenNameChars(input, pos);
    return Acceptable;
}
