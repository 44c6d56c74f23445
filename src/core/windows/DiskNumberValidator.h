#pragma once
// The validator of the disk-number boxes (scan, manual entry, properties): only a number the
// catalog's DiskNumber field can hold is typed or pasted in, so a save never overflows.

#include <QValidator>

#include <limits>

class DiskNumberValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& /*pos*/) const override
    {
        if (input.isEmpty())
            return Acceptable;
        bool ok = false;
        const qint64 value = input.toLongLong(&ok);
        return ok && value >= 0 && value <= std::numeric_limits<qint32>::max() ? Acceptable : Invalid;
    }
};
