#include "com/Variant.h"

#include <cmath>
#include <limits>

namespace com {

namespace {

template <class Int> std::optional<Int> Fit(std::optional<double> number)
{
    if (!number || !std::isfinite(*number)) return std::nullopt;
    // Automation rounds halves to even when it narrows a real number.
    const double rounded = std::nearbyint(*number);
    if (rounded < double(std::numeric_limits<Int>::min()) ||
        rounded > double(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return Int(rounded);
}

} // namespace

std::optional<double> Variant::Number() const
{
    switch (GetType()) {
    case Type::Bool:
        return std::get<bool>(value_) ? -1.0 : 0.0;
    case Type::Int16:
        return double(std::get<int16_t>(value_));
    case Type::Int32:
        return double(std::get<int32_t>(value_));
    case Type::Double:
        return std::get<double>(value_);
    case Type::Empty:
    case Type::String:
        break;
    }
    return std::nullopt;
}

std::optional<bool> Variant::ToBool() const
{
    const auto number = Number();
    if (!number) return std::nullopt;
    return *number != 0.0;
}

std::optional<int16_t> Variant::ToInt16() const
{
    return Fit<int16_t>(Number());
}

std::optional<int32_t> Variant::ToInt32() const
{
    return Fit<int32_t>(Number());
}

std::optional<double> Variant::ToDouble() const
{
    return Number();
}

std::optional<QString> Variant::ToString() const
{
    if (GetType() == Type::String) return std::get<QString>(value_);
    return std::nullopt;
}

} // namespace com
