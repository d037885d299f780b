#include "widgets/NameCharFilter.h"

#include "widgets/NameCharRules.h"

QValidator::State TNameCharFilter::validate(QString& input, int& pos) const
{
    DropForbiddenNameChars(input, pos);
    return Acceptable;
}
