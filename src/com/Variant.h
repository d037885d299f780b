#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

namespace com {

// The values that cross a dispatch call. Conversions between the numeric kinds follow automation:
// a value that does not fit the asked type gives no value, and text converts only to text.
class Variant
{
public:
    enum class Type
    {
        Empty,
        Bool,
        Int16,
        Int32,
        Double,
        String
    };

    Variant() = default;
    Variant(bool value) : value_(value) {}
    Variant(int16_t value) : value_(value) {}
    Variant(int32_t value) : value_(value) {}
    Variant(double value) : value_(value) {}
    Variant(QString value) : value_(std::move(value)) {}
    Variant(const char* value) : value_(QString::fromUtf8(value)) {}

    Type GetType() const { return Type(value_.index()); }
    bool IsEmpty() const { return GetType() == Type::Empty; }

    std::optional<bool> ToBool() const;
    std::optional<int16_t> ToInt16() const;
    std::optional<int32_t> ToInt32() const;
    std::optional<double> ToDouble() const;
    std::optional<QString> ToString() const;

    bool operator==(const Variant& other) const = default;

private:
    std::optional<double> Number() const;

    std::variant<std::monostate, bool, int16_t, int32_t, double, QString> value_;
};

} // namespace com
