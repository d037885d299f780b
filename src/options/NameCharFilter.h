#pragma once

#include <QValidator>

// Drops each character a file name part may not hold (\ / : * ? " < > |) as it is typed or
// pasted; the rest of the input is kept.
class TNameCharFilter : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};
