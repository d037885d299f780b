#include "options/NameCharFilter.h"

#include "options/OptionsRules.h"

QValidator::State TNameCharFilter::validate(QString& input, int& pos) const
{
    DropForbiddenNameChars(input, pos);
    return Acceptable;
}
